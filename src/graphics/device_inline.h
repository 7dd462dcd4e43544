// The graphics device's own state that its inline drawing needs: the frame and
// the viewport origin. Only graphics.h includes this header; everything else
// reaches the frame through the device's functions.
#pragma once

#include <cstdint>

#include "frame.h"

namespace platform::device {

extern std::uint8_t g_frame[kScreenHeight][kScreenWidth];
extern bool g_dirty;
// True while the viewport's top left is the screen's: drawing needs no offset.
extern bool g_view_at_origin;

// Fills the region around the screen position (sx, sy) up to the border colour
// with colour (0 to 15); the seed is on the screen and does not have the border
// colour. Marks the frame changed.
void fill_region(int sx, int sy, int border, int colour);

// A pixel drawn with the viewport's offset (the rare case, out of line).
void plot_in_viewport(int px, int py, int colour);

// Draws one pixel at screen position (px, py) when it lies on the screen.
inline void plot(int px, int py, int colour) {
    if (static_cast<unsigned>(px) < static_cast<unsigned>(kScreenWidth) &&
        static_cast<unsigned>(py) < static_cast<unsigned>(kScreenHeight)) {
        g_frame[py][px] = static_cast<std::uint8_t>(colour & 0x0F);
        g_dirty = true;
    }
}

}  // namespace platform::device

// Draws one pixel, relative to the viewport; off the screen it is dropped. Only
// the colour's low four bits count, so colour 16 draws black.
inline void putpixel(int px, int py, int colour) {
    if (platform::device::g_view_at_origin) platform::device::plot(px, py, colour);
    else platform::device::plot_in_viewport(px, py, colour);
}
