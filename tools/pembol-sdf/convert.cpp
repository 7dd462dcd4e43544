// Turning an image into picture pixels: nearest palette colour or black and
// white line art, and fitting an image of another size into 320 x 200.
#include "convert.h"

#include <algorithm>
#include <array>

#include "errors.h"
#include "photo.h"
#include "regions.h"

namespace psdf {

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

Placement fit_placement(int width, int height) {
    Placement p;
    const long long w = width, h = height;
    if (w * kHeight >= h * kWidth) {  // as wide as the picture or wider
        p.width = kWidth;
        p.height = static_cast<int>((h * kWidth * 2 + w) / (2 * w));
    } else {
        p.height = kHeight;
        p.width = static_cast<int>((w * kHeight * 2 + h) / (2 * h));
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

std::vector<std::uint8_t> fit_indexes(const std::vector<std::uint8_t>& indexes, int width, int height) {
    std::vector<std::uint8_t> out(kPixels, kWhite);
    const Placement p = fit_placement(width, height);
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
        bool reached = false;
        for (int k = from; k < to && !reached; ++k)
            reached = (s.vertical ? at(s.edge, k) : at(k, s.edge)) == kBlack;
        if (!reached) continue;
        ++closed;
        // The line, one pixel beyond the edge, reaches round the corners; a
        // thin band goes black whole.
        const int depth = s.band < 4 ? s.band : 1;
        const int lo = std::max(0, from - 1), hi = std::min(s.vertical ? kHeight : kWidth, to + 1);
        for (int d = 1; d <= depth; ++d)
            for (int k = lo; k < hi; ++k) (s.vertical ? at(s.edge + s.step * d, k) : at(k, s.edge + s.step * d)) = kBlack;
    }
    return closed;
}

std::vector<std::uint8_t> to_picture(const RgbaImage& image, const ConvertOptions& options,
                                     const std::string& name) {
    if (!options.fit && (image.width != kWidth || image.height != kHeight)) {
        throw file_error(name, "image is " + std::to_string(image.width) + " x " +
                                   std::to_string(image.height) + ", a picture is 320 x 200 (use --fit to scale it)");
    }
    const bool lineart = options.lineart || options.photo;
    std::vector<std::uint8_t> indexes;
    if (options.photo) {
        const auto light = brightness(image);
        indexes = adaptive_indexes(light, image.width, image.height);
        // A speck is what would shrink to less than about two picture
        // pixels: a fleck of dust or grain, or a pinhole in a line.
        const double per_pixel = std::max(1.0, std::max(static_cast<double>(image.width) / kWidth,
                                                        static_cast<double>(image.height) / kHeight));
        const int smallest = std::max(8, static_cast<int>(2 * per_pixel * per_pixel));
        clean_specks(indexes, image.width, image.height, smallest);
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
    if (image.width == kWidth && image.height == kHeight) return indexes;
    auto fitted = fit_indexes(indexes, image.width, image.height);
    if (lineart && options.frame) close_cut_edges(fitted, fit_placement(image.width, image.height));
    // Where lines meet at a sharp angle, shrinking leaves flecks of paper
    // between them that no click could hit; on a line drawing they go black.
    if (lineart) fill_small_regions(fitted);
    return fitted;
}

}  // namespace psdf
