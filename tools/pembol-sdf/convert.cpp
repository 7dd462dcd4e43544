// Turning an image into picture pixels: nearest palette colour or black and
// white line art, and fitting an image of another size into 320 x 200.
#include "convert.h"

#include <algorithm>
#include <array>

#include "errors.h"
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

std::vector<std::uint8_t> to_picture(const RgbaImage& image, const ConvertOptions& options,
                                     const std::string& name) {
    if (!options.fit && (image.width != kWidth || image.height != kHeight)) {
        throw file_error(name, "image is " + std::to_string(image.width) + " x " +
                                   std::to_string(image.height) + ", a picture is 320 x 200 (use --fit to scale it)");
    }
    const auto indexes = to_indexes(image, options.lineart);
    if (image.width == kWidth && image.height == kHeight) return indexes;
    auto fitted = fit_indexes(indexes, image.width, image.height);
    // Where lines meet at a sharp angle, shrinking leaves flecks of paper
    // between them that no click could hit; on a line drawing they go black.
    if (options.lineart) fill_small_regions(fitted);
    return fitted;
}

}  // namespace psdf
