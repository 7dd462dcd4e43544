// Grey images shrunk and grown, and closings that estimate the paper's light.
#include "pagemaker/light.h"

#include <algorithm>

#include "pagemaker/convert.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

// Works one output row at a time: the channel sums of all its blocks build up side by side while
// the source rows are read in memory order, and are divided once the last row is in. Columns and
// rows beyond the last whole block are not read: a width of 10 with factor 4 gives 2 pixels, from
// columns 0 to 7.
RgbaImage shrink_by(const RgbaImage& image, int factor) {
    if (factor <= 1) return image;
    RgbaImage out;
    out.width = std::max(1, image.width / factor);
    out.height = std::max(1, image.height / factor);
    out.rgba.assign(4 * static_cast<std::size_t>(out.width) * out.height, 0);
    // An image narrower or lower than the factor becomes one pixel that way, so its block is cut
    // to the image: 3 columns with factor 8 average those 3.
    const int fx = std::min(factor, image.width), fy = std::min(factor, image.height);
    const std::uint32_t n = static_cast<std::uint32_t>(fx) * fy;
    std::vector<std::uint32_t> sum(4 * static_cast<std::size_t>(out.width));
    for (int y = 0; y < out.height; ++y) {
        // The sums are shared by all output rows, so they start from zero for each.
        std::fill(sum.begin(), sum.end(), 0);
        for (int sy = y * fy; sy < (y + 1) * fy; ++sy) {
            const std::uint8_t* row = &image.rgba[4 * static_cast<std::size_t>(sy) * image.width];
            for (int x = 0; x < out.width; ++x) {
                std::uint32_t* s = &sum[4 * static_cast<std::size_t>(x)];
                const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x) * fx;
                for (int k = 0; k < fx; ++k, p += 4) {
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    s[3] += p[3];
                }
            }
        }
        std::uint8_t* o = &out.rgba[4 * static_cast<std::size_t>(y) * out.width];
        // Adding half of n rounds to the nearest: a sum of 7 over 4 pixels gives 2, where plain
        // division gives 1.
        for (std::size_t k = 0; k < sum.size(); ++k) o[k] = static_cast<std::uint8_t>((sum[k] + n / 2) / n);
    }
    return out;
}

// The same block means as for colour, with one sum per output column.
Grey shrink_by(const Grey& image, int factor) {
    if (factor <= 1) return image;
    Grey out;
    out.width = std::max(1, image.width / factor);
    out.height = std::max(1, image.height / factor);
    out.v.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    const int fx = std::min(factor, image.width), fy = std::min(factor, image.height);
    const std::uint32_t n = static_cast<std::uint32_t>(fx) * fy;
    std::vector<std::uint32_t> sum(static_cast<std::size_t>(out.width));
    for (int y = 0; y < out.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int sy = y * fy; sy < (y + 1) * fy; ++sy) {
            const std::uint8_t* row = &image.v[static_cast<std::size_t>(sy) * image.width];
            for (int x = 0; x < out.width; ++x)
                for (int k = 0; k < fx; ++k) sum[x] += row[x * fx + k];
        }
        for (int x = 0; x < out.width; ++x)
            out.v[static_cast<std::size_t>(y) * out.width + x] = static_cast<std::uint8_t>((sum[x] + n / 2) / n);
    }
    return out;
}

Grey luminance_of(const RgbaImage& image) {
    Grey out{image.width, image.height, std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * image.height)};
    for (std::size_t k = 0; k < out.v.size(); ++k) {
        const std::uint8_t* p = &image.rgba[4 * k];
        const Rgb c = over_white(p[0], p[1], p[2], p[3]);
        // The weights add up to 1000, so white stays 255 and nothing overflows a byte; pure red
        // gives 76.
        out.v[k] = static_cast<std::uint8_t>((299L * c.r + 587L * c.g + 114L * c.b + 500) / 1000);
    }
    return out;
}

namespace {

// The largest (or smallest) of each run of `side` values centred on each
// place of a line of `n` values `step` apart, in a few comparisons a value
// whatever the side: the line cut into blocks of `side`, each place's
// window covering the end of one block and the start of the next
// (van Herk and Gil-Werman's method).
template <typename Better>
void extreme_line(std::uint8_t* line, int n, int step, int side, std::vector<std::uint8_t>& buf, Better better) {
    // With an odd side, 2 * r is side - 1, so each window fits in the padded line. Rounding up to
    // whole blocks keeps the loops below free of a short last block: n = 5 and side = 3 give 7
    // padded places and a len of 9.
    const int r = side / 2;
    const int padded = n + 2 * r;
    const int blocks = (padded + side - 1) / side;
    const int len = blocks * side;
    buf.resize(3 * static_cast<std::size_t>(len));
    std::uint8_t* v = buf.data();
    std::uint8_t* g = v + len;
    std::uint8_t* h = g + len;
    // The line with its ends repeated: outside the image nothing is brighter
    // or darker than its edge.
    for (int i = 0; i < len; ++i) {
        // The repeated end value already lies in each window that reaches past the edge, so the
        // result equals that of a window cut there. Copying the line first also lets the results
        // overwrite it.
        const int src = std::clamp(i - r, 0, n - 1);
        v[i] = line[static_cast<std::ptrdiff_t>(src) * step];
    }
    // Within each block, g holds the best from the block's start up to a place and h the best from
    // a place to the block's end.
    for (int b = 0; b < len; b += side) {
        g[b] = v[b];
        for (int i = b + 1; i < b + side; ++i) g[i] = better(g[i - 1], v[i]);
        h[b + side - 1] = v[b + side - 1];
        for (int i = b + side - 2; i >= b; --i) h[i] = better(h[i + 1], v[i]);
    }
    // With side 3, the window at x = 1 covers 1 to 3: h[1] answers for 1 and 2, g[3] for 3. Where
    // x starts a block, both cover that same block, which does no harm to a maximum or minimum.
    for (int x = 0; x < n; ++x) {
        // The window [x, x + side - 1] in the padded line.
        line[static_cast<std::ptrdiff_t>(x) * step] = better(h[x], g[x + side - 1]);
    }
}

template <typename Better>
Grey extreme(const Grey& image, int side, Better better) {
    Grey out = image;
    if (side <= 1 || image.v.empty()) return out;
    // An even side becomes the next odd one, 4 to 5, so that the window has a middle pixel.
    side |= 1;
    std::vector<std::uint8_t> buf;
    // Rows first, then columns over the rows' results: the extreme of a square is the extreme of
    // its rows' extremes.
    for (int y = 0; y < out.height; ++y) extreme_line(&out.v[static_cast<std::size_t>(y) * out.width], out.width, 1, side, buf, better);
    for (int x = 0; x < out.width; ++x) extreme_line(&out.v[static_cast<std::size_t>(x)], out.height, out.width, side, buf, better);
    return out;
}

}  // namespace

Grey dilate(const Grey& image, int side) {
    return extreme(image, side, [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
}

Grey erode(const Grey& image, int side) {
    return extreme(image, side, [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
}

// The order matters: with side 3, a dark strip 2 pixels wide vanishes in the dilation and cannot
// return, while one 5 wide shrinks to 3 and the erosion widens it back to 5.
Grey closing(const Grey& image, int side) { return erode(dilate(image, side), side); }

Grey grow_to(const Grey& small, int factor, int width, int height) {
    Grey out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    if (small.v.empty()) return out;
    // Each large pixel's place among the small pixels' centres, in 1/256ths.
    auto place = [&](int i, int n, int& lo, int& hi, int& weight) {
        // With factor 4, i = 2 gives 160 - 128 = 32, an eighth of the way from the first centre to
        // the second.
        const long pos = ((2L * i + 1) * 256) / (2L * factor) - 128;
        // Pixels before the first centre or past the last take that centre's value instead of
        // being extrapolated.
        const long clamped = std::clamp<long>(pos, 0, 256L * (n - 1));
        lo = static_cast<int>(clamped / 256);
        // At the last centre lo is n - 1 and the weight 0, so hi must stay there to be a valid
        // index.
        hi = std::min(lo + 1, n - 1);
        weight = static_cast<int>(clamped - 256L * lo);
    };
    // The columns' places are the same for every row, so they are worked out once.
    std::vector<int> xlo(width), xhi(width), xw(width);
    for (int x = 0; x < width; ++x) place(x, small.width, xlo[x], xhi[x], xw[x]);
    for (int y = 0; y < height; ++y) {
        int ylo, yhi, yw;
        place(y, small.height, ylo, yhi, yw);
        const std::uint8_t* a = &small.v[static_cast<std::size_t>(ylo) * small.width];
        const std::uint8_t* b = &small.v[static_cast<std::size_t>(yhi) * small.width];
        std::uint8_t* o = &out.v[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            const int top = a[xlo[x]] * (256 - xw[x]) + a[xhi[x]] * xw[x];
            const int bottom = b[xlo[x]] * (256 - xw[x]) + b[xhi[x]] * xw[x];
            // The two weightings multiply to 65536, hence the shift by 16; 32768 is half of that
            // and rounds to the nearest.
            o[x] = static_cast<std::uint8_t>((top * (256 - yw) + bottom * yw + 32768) >> 16);
        }
    }
    return out;
}

}  // namespace psdf
