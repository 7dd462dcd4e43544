// The graphics device's own state that its inline drawing needs: the frame and
// the viewport's origin. Only graphics.h includes this header; everything else
// reaches the frame through the device's functions.
#pragma once

#include <cstdint>

#include "dos/frame.h"

namespace platform::device {

// A frame pixel: a colour index, 0 to 15. A type of its own rather than a
// character type, so the compiler knows that a pixel store changes no other
// variable (the program's drawing loops keep their counters in program-wide
// variables, which would otherwise be read again after every pixel). The
// frame's bytes are read and written as bytes everywhere else.
enum class Pixel : std::uint8_t {};
extern Pixel g_frame[kScreenHeight][kScreenWidth];
// The frame's bytes, row y.
inline std::uint8_t* frame_row(int y) { return reinterpret_cast<std::uint8_t*>(g_frame[y]); }
extern bool g_dirty;
// The viewport's top left on the screen. Pixel stores do not touch them, so a
// drawing loop reads them once, not once a pixel.
extern int g_view_left, g_view_top;

// Fills the region around the screen position (sx, sy) up to the border colour
// with colour (0 to 15); the seed is on the screen and does not have the border
// colour. Marks the frame changed.
void fill_region(int sx, int sy, int border, int colour);

// Draws one pixel at screen position (px, py) when it lies on the screen.
inline void plot(int px, int py, int colour) {
    if (static_cast<unsigned>(px) < static_cast<unsigned>(kScreenWidth) &&
        static_cast<unsigned>(py) < static_cast<unsigned>(kScreenHeight)) {
        // Only the low four bits count, as on a 16-colour display: 16 draws black.
        g_frame[py][px] = static_cast<Pixel>(colour & 0x0F);
        g_dirty = true;
    }
}

}  // namespace platform::device

// Draws one pixel, relative to the viewport; off the screen it is dropped. Only
// the colour's low four bits count, so colour 16 draws black.
inline void putpixel(int px, int py, int colour) {
    platform::device::plot(px + platform::device::g_view_left, py + platform::device::g_view_top, colour);
}
