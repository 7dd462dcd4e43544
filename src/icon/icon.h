// pembol's icon: a small colouring page in the screen's sixteen colours, drawn
// pixel by pixel, for the window and for the installed icon theme (PNG sizes
// and an SVG of the same pixels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

constexpr int kIconSize = 16;  // pixels a side, before scaling

// The icon at `scale` times its size, row by row, as 0xAARRGGBB (transparent
// around the page).
std::vector<std::uint32_t> icon_argb(int scale);
// The icon at `scale` times its size as a PNG file's bytes.
std::vector<std::uint8_t> icon_png(int scale);
// The icon as an SVG document, one square per pixel.
std::string icon_svg();

}  // namespace icon
