// Turning an image into picture pixels: nearest palette colour or black and
// white line art, and fitting an image of another size into 320 x 200.
#include "pagemaker/convert.h"

#include <algorithm>
#include <array>

#include "pagemaker/errors.h"
#include "pagemaker/paper.h"
#include "pagemaker/photo.h"
#include "pagemaker/regions.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

int nearest_colour(Rgb c) {
    int best = 0;
    long best_distance = -1;
    for (int k = 0; k < 16; ++k) {
        const long dr = c.r - kPalette[k].r, dg = c.g - kPalette[k].g, db = c.b - kPalette[k].b;
        const long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) {
            best = k;
            best_distance = d;
        }
    }
    return best;
}

Rgb over_white(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mix = [a](int v) { return static_cast<std::uint8_t>((v * a + 255 * (255 - a) + 127) / 255); };
    return {mix(r), mix(g), mix(b)};
}

bool is_dark(Rgb c) {
    // 0.299 R + 0.587 G + 0.114 B < 127.5, in thousandths.
    return 299L * c.r + 587L * c.g + 114L * c.b < 127500L;
}

std::vector<std::uint8_t> to_indexes(const RgbaImage& image, bool lineart) {
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* p = &image.rgba[4 * k];
        const Rgb c = over_white(p[0], p[1], p[2], p[3]);
        out[k] = lineart ? (is_dark(c) ? kBlack : kWhite) : static_cast<std::uint8_t>(nearest_colour(c));
    }
    return out;
}

Placement fit_placement(int width, int height, int margin) {
    Placement p;
    const long long w = width, h = height;
    const long long room_w = std::max(1, kWidth - 2 * margin), room_h = std::max(1, kHeight - 2 * margin);
    if (w * room_h >= h * room_w) {  // as wide as the room or wider
        p.width = static_cast<int>(room_w);
        p.height = static_cast<int>((h * room_w * 2 + w) / (2 * w));
    } else {
        p.height = static_cast<int>(room_h);
        p.width = static_cast<int>((w * room_h * 2 + h) / (2 * h));
    }
    if (p.width < 1) p.width = 1;
    if (p.height < 1) p.height = 1;
    p.x = (kWidth - p.width) / 2;
    p.y = (kHeight - p.height) / 2;
    return p;
}

namespace {

// Source pixels [lo, hi) whose centres lie in target pixel t of `target` pixels
// spread over `source` pixels; when none does, the one under t's centre.
void source_span(long long t, long long target, long long source, long long& lo, long long& hi) {
    auto first_at_or_after = [&](long long tt) {
        // smallest s with (2s + 1) * target >= 2 * tt * source
        const long long num = 2 * tt * source - target;
        if (num <= 0) return 0LL;
        return (num + 2 * target - 1) / (2 * target);
    };
    lo = first_at_or_after(t);
    hi = first_at_or_after(t + 1);
    if (hi > source) hi = source;
    if (lo >= hi) {
        lo = (2 * t + 1) * source / (2 * target);
        if (lo >= source) lo = source - 1;
        hi = lo + 1;
    }
}

}  // namespace

std::vector<std::uint8_t> fit_indexes(const std::vector<std::uint8_t>& indexes, int width, int height,
                                      const Placement& p) {
    std::vector<std::uint8_t> out(kPixels, kWhite);
    std::vector<long long> xlo(p.width), xhi(p.width);
    for (int tx = 0; tx < p.width; ++tx) source_span(tx, p.width, width, xlo[tx], xhi[tx]);
    for (int ty = 0; ty < p.height; ++ty) {
        long long ylo, yhi;
        source_span(ty, p.height, height, ylo, yhi);
        for (int tx = 0; tx < p.width; ++tx) {
            std::array<long long, 16> count{};
            for (long long sy = ylo; sy < yhi; ++sy)
                for (long long sx = xlo[tx]; sx < xhi[tx]; ++sx)
                    ++count[indexes[static_cast<std::size_t>(sy * width + sx)] & 15];
            // A line one source pixel thin that crosses the area, at any
            // angle, leaves at least half the area's width or height in black
            // in it or in the next picture pixel along: enough to stay black.
            const long long across = std::min(xhi[tx] - xlo[tx], yhi - ylo);
            const long long enough = std::max(1LL, (across + 1) / 2);
            int colour = 0;
            if (count[kBlack] < enough) {
                for (int c = 1; c < 16; ++c)
                    if (count[c] > count[colour]) colour = c;
            }
            out[(p.y + ty) * kWidth + p.x + tx] = static_cast<std::uint8_t>(colour);
        }
    }
    return out;
}

int edge_crossings(const std::vector<std::uint8_t>& picture, const Placement& p) {
    // Ink within `depth` pixels of a side, as (along, in): `along` the side,
    // `in` from the edge inward.
    const int depth = std::max(4, std::min(p.width, p.height) / 16);
    if (std::min(p.width, p.height) < 2 * depth) return 0;
    int crossings = 0;
    for (int side = 0; side < 4; ++side) {
        const bool vertical = side < 2;
        const int length = vertical ? p.height : p.width;
        auto ink = [&](int along, int in) {
            int x, y;
            if (vertical) {
                y = p.y + along;
                x = side == 0 ? p.x + in : p.x + p.width - 1 - in;
            } else {
                x = p.x + along;
                y = side == 2 ? p.y + in : p.y + p.height - 1 - in;
            }
            return picture[static_cast<std::size_t>(y) * kWidth + x] == kBlack;
        };
        std::vector<int> piece(static_cast<std::size_t>(length) * depth, -1);
        std::vector<int> stack;
        int pieces = 0;
        for (int start = 0; start < length; ++start) {
            if (!ink(start, 0) || piece[start] >= 0) continue;
            // The ink joined to this touch within the strip, through eight neighbours.
            piece[start] = pieces;
            stack.push_back(start);
            while (!stack.empty()) {
                const int q = stack.back();
                stack.pop_back();
                const int a = q % length, i = q / length;
                for (int di = -1; di <= 1; ++di)
                    for (int da = -1; da <= 1; ++da) {
                        const int na = a + da, ni = i + di;
                        if (na < 0 || ni < 0 || na >= length || ni >= depth || !ink(na, ni)) continue;
                        if (piece[ni * length + na] < 0) {
                            piece[ni * length + na] = pieces;
                            stack.push_back(ni * length + na);
                        }
                    }
            }
            // Where it touches the edge, and where it leaves the strip inward;
            // a stroke that lies along the edge (touching it for longer than
            // the strip is deep) runs beside the edge, not into it.
            auto runs_at = [&](int in, int longest) {
                int runs = 0, run = 0;
                for (int a = 0; a <= length; ++a) {
                    if (a < length && piece[in * length + a] == pieces) {
                        ++run;
                        continue;
                    }
                    if (run > 0 && run <= longest) ++runs;
                    run = 0;
                }
                return runs;
            };
            const int touches = runs_at(0, length), inward = runs_at(depth - 1, length);
            if (inward >= 1 && inward <= touches) crossings += runs_at(0, depth);
            ++pieces;
        }
    }
    return crossings;
}

int close_cut_edges(std::vector<std::uint8_t>& picture, const Placement& p) {
    auto at = [&](int x, int y) -> std::uint8_t& { return picture[static_cast<std::size_t>(y) * kWidth + x]; };
    // Each side: the image's outermost line of pixels, and the band beyond it.
    struct Side {
        bool vertical;   // a left or right side
        int edge;        // the column or row of the image's outermost pixels
        int step;        // towards the band: -1 or +1
        int band;        // the band's width
    };
    const Side sides[] = {
        {true, p.x, -1, p.x},
        {true, p.x + p.width - 1, +1, kWidth - p.x - p.width},
        {false, p.y, -1, p.y},
        {false, p.y + p.height - 1, +1, kHeight - p.y - p.height},
    };
    int closed = 0;
    for (const Side& s : sides) {
        if (s.band <= 0) continue;
        const int from = s.vertical ? p.y : p.x, to = from + (s.vertical ? p.height : p.width);
        ++closed;
        // The line, one pixel beyond the edge, reaches round the corners; a
        // band that would leave a strip too thin to colour goes black whole.
        const int depth = s.band <= kThinBlock ? s.band : 1;
        const int lo = std::max(0, from - 1), hi = std::min(s.vertical ? kHeight : kWidth, to + 1);
        for (int d = 1; d <= depth; ++d)
            for (int k = lo; k < hi; ++k) (s.vertical ? at(s.edge + s.step * d, k) : at(k, s.edge + s.step * d)) = kBlack;
    }
    return closed;
}

std::vector<std::uint8_t> to_picture(const RgbaImage& image, const ConvertOptions& options,
                                     const std::string& name, std::vector<std::string>* warnings) {
    const bool fit = options.fit || options.photo;
    if (!fit && (image.width != kWidth || image.height != kHeight)) {
        throw file_error(name, "image is " + std::to_string(image.width) + " x " +
                                   std::to_string(image.height) + ", a picture is 320 x 200 (use --fit to scale it)");
    }
    const bool lineart = options.lineart || options.photo;
    std::vector<std::uint8_t> indexes;
    int width = image.width, height = image.height;
    InkContrast contrast;
    if (options.photo) {
        // The paper, cut out of the photo and straight, when the photo shows
        // the table round it; else the photo, no larger than such paper.
        const Paper outline = find_paper(image);
        const RgbaImage straight = outline.found ? straighten(image, outline) : shrink_to_paper_size(image);
        const RgbaImage* paper = &straight;
        indexes = adaptive_indexes(brightness(*paper), paper->width, paper->height, &contrast);
        // Only paper in the photo, turned a little: its rules run aslant.
        // Turned level, the page is taken when rules were found that way.
        RgbaImage level;
        const double skew = outline.found ? 0 : ink_skew(indexes, paper->width, paper->height);
        if (skew != 0) {
            level = rotate(straight, -skew);
            InkContrast level_contrast;
            auto level_indexes = adaptive_indexes(brightness(level), level.width, level.height, &level_contrast);
            if (remove_ruling(level_indexes, level) >= kRuledLines) {
                paper = &level;
                indexes = std::move(level_indexes);
                contrast = level_contrast;
            } else {
                remove_ruling(indexes, *paper);
            }
        } else {
            remove_ruling(indexes, *paper);
        }
        width = paper->width;
        height = paper->height;
        // A speck is what would shrink to less than about two picture
        // pixels: a fleck of dust or grain, or a pinhole in a line.
        const double per_pixel = std::max(1.0, std::max(static_cast<double>(width) / kWidth,
                                                        static_cast<double>(height) / kHeight));
        const int smallest = std::max(8, static_cast<int>(2 * per_pixel * per_pixel));
        clean_specks(indexes, width, height, smallest);
    } else if (lineart) {
        const auto light = brightness(image);
        int threshold = options.threshold;
        if (threshold < 0) {
            std::array<std::uint64_t, 256> histogram{};
            for (std::uint8_t v : light) ++histogram[v];
            threshold = otsu_threshold(histogram);
        }
        indexes = threshold_indexes(light, threshold);
    } else {
        indexes = to_indexes(image, false);
    }
    if (!fit) return indexes;
    const int margin = options.margin == kAutoMargin ? kDefaultMargin : options.margin;
    Placement placement = fit_placement(width, height, margin);
    auto fitted = fit_indexes(indexes, width, height, placement);
    if (lineart && edge_crossings(fitted, placement) >= kSceneCrossings) {
        // A scene cut by the image's edge: to the picture's edge, unless a
        // margin was asked for, and its cut edges closed.
        if (options.margin == kAutoMargin && margin != 0) {
            placement = fit_placement(width, height, 0);
            fitted = fit_indexes(indexes, width, height, placement);
        }
        if (options.frame) close_cut_edges(fitted, placement);
    }
    // Where lines meet at a sharp angle, shrinking leaves flecks of paper
    // between them that no click could hit; on a line drawing they go black.
    if (lineart) fill_small_regions(fitted);
    if (options.photo && warnings) {
        long ink = 0;
        for (auto c : fitted) ink += c == kBlack;
        if (ink < kLeastInk)
            warnings->push_back("almost no ink found: the lines are too faint to tell from the paper, or nothing "
                                "is drawn (lines need about 20 grey levels of contrast: draw darker, or "
                                "photograph in brighter light)");
        else if (contrast.tenths < kFirmInk)
            warnings->push_back("the lines are too faint: barely darker than the paper, so parts of them may be "
                                "lost (draw darker, or photograph in brighter light)");
    }
    return fitted;
}

}  // namespace psdf
