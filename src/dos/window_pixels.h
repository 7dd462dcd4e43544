// The frame as window pixels: each screen pixel becomes a scale x scale block
// of 32-bit window pixels, its colour looked up in a table of the 16 colours
// already in the window's pixel format. No window system is involved: the
// window backend uses it, and the tests and benchmarks look at it as it is.
#pragma once

#include <cstdint>

namespace platform {

// A rectangle of screen pixels.
struct ScreenArea {
    int left, top, right, bottom;  // inclusive
};

// The part of the screen where `now` differs from `before`, both whole frames;
// false when they are the same.
bool changed_area(const std::uint8_t* before, const std::uint8_t* now, ScreenArea& area);

// Writes `area` of the frame into the window pixels; `origin` is where screen
// pixel (0, 0) lies in them and `pitch` the bytes from one window row to the next.
void to_window_pixels(const std::uint8_t* frame, const std::uint32_t colours[16], int scale,
                      const ScreenArea& area, std::uint8_t* origin, int pitch);

}  // namespace platform
