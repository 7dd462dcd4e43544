// The icon's pixels: a framed page with a house under the sun, half coloured
// in, and a swatch bar below, as on the colouring screen.
#include "icon/icon.h"

#include <cstdio>

#include "png/png_writer.h"
#include "format/palette.h"
#include "dos/frame.h"

namespace icon {

using platform::Rgb;
using png::png_indexed;

namespace {

// One letter a pixel: '.' transparent, else a colour index in hexadecimal.
constexpr const char* kIcon[kIconSize] = {
    "0000000000000000",
    "0bbbbbbbbbbbbee0",
    "0bbbbbbbbbbbbee0",
    "0bbbbb0bbbbbbbb0",
    "0bbbb0c0bbbbbbb0",
    "0bbb0ccc0bbbbbb0",
    "0bb0ccccc0bbbbb0",
    "0b0ccccccc0bbbb0",
    "0bb0eeeee0bbbbb0",
    "0bb0e00ee0bbbbb0",
    "0bb0e09ee0bbbbb0",
    "0aa0e09ee0aaaaa0",
    "0000000000000000",
    "0220493c5d6e1f20",
    "0000000000000000",
    "................",
};

int index_at(int x, int y) {
    const char c = kIcon[y][x];
    if (c == '.') return -1;
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

std::vector<std::uint32_t> icon_argb(int scale) {
    const int side = kIconSize * scale;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(side) * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int i = index_at(x / scale, y / scale);
            if (i < 0) continue;
            const Rgb c = sdfformat::kPalette[static_cast<std::size_t>(i)];
            out[static_cast<std::size_t>(y) * side + x] =
                0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
        }
    return out;
}

std::vector<std::uint8_t> icon_png(int scale) {
    // The sixteen colours and a seventeenth, transparent, around the page.
    Rgb palette[17];
    for (int i = 0; i < 16; ++i) palette[i] = sdfformat::kPalette[static_cast<std::size_t>(i)];
    palette[16] = {0, 0, 0};
    const int side = kIconSize * scale;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int i = index_at(x / scale, y / scale);
            px[static_cast<std::size_t>(y) * side + x] = static_cast<std::uint8_t>(i < 0 ? 16 : i);
        }
    return png_indexed(px.data(), side, side, static_cast<std::size_t>(side), palette, 17, 16);
}

std::string icon_svg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 16 16\" "
        "shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const int i = index_at(x, y);
            if (i < 0) continue;
            // Runs of one colour along the row become one rectangle.
            int run = 1;
            while (x + run < kIconSize && index_at(x + run, y) == i) ++run;
            char rect[128];
            const Rgb c = sdfformat::kPalette[static_cast<std::size_t>(i)];
            std::snprintf(rect, sizeof rect, "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n",
                          x, y, run, c.r, c.g, c.b);
            svg += rect;
            x += run - 1;
        }
    svg += "</svg>\n";
    return svg;
}

}  // namespace icon
