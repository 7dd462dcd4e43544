// The graphics device's frame as the platform sees it: the backends show it,
// the console writes into it, the input pump presents it when it changed.
// The program itself draws only through dos/graphics.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The rows the picture is drawn in (0 to 399), frame lines included: what is
// coloured, taken back, kept and printed. Below them is the program's bar.
constexpr int kPictureRows = 400;
constexpr std::size_t kPictureBytes = std::size_t{kScreenWidth} * kPictureRows;

// The frame, row by row: kScreenWidth * kScreenHeight colour indexes 0 to 15.
const std::uint8_t* frame();
// The frame for writing by the platform layer (undo puts picture rows back
// there); marks it changed.
std::uint8_t* frame_for_writing();
// Whether the frame changed since it was last shown.
bool frame_dirty();
void mark_frame_shown();
void mark_frame_dirty();
// Whether graphics mode is on (between a successful initgraph and closegraph).
bool graphics_on();
// Draws one text at a screen position in a given colour (used by the console).
void draw_text(int x, int y, const char* text, int color);
// Puts the device back to its power-on state: graphics off, frame black.
void graphics_reset();
// The drawing colour and the fill colour in effect (the tests look at them).
int current_color();
int current_fill_color();

}  // namespace platform
