// Stand-in for the PC mouse driver: a visibility counter, a position, button
// bits and the ranges, with no click lost between two reads of the state.
#pragma once

#include <cstdint>

// Show the pointer: raises the visibility counter, never above 0.
void mouse_show();
// Hide the pointer: lowers the visibility counter.
void mouse_hide();
// Reads the button bits and the position. Each read delivers at most one
// button change, in the order they happened; when nothing has happened since
// the previous read it first waits briefly for input, so polling loops idle.
// At a read after the user asked to quit, the program ends as its quit button does.
void mouse_read(std::int16_t* buttons, std::int16_t* x, std::int16_t* y);
void mouse_set_position(std::int16_t x, std::int16_t y);
void mouse_set_xrange(std::int16_t min, std::int16_t max);
void mouse_set_yrange(std::int16_t min, std::int16_t max);

namespace platform {
// Called by the input pump.
void mouse_driver_motion(std::int16_t x, std::int16_t y);
void mouse_driver_buttons(std::uint8_t buttons, std::int16_t x, std::int16_t y);
void mouse_driver_reset();
// What the tests look at: the visibility counter (the pointer shows only at
// 0), whether the pointer shows, and the ranges.
int mouse_visibility_counter();
bool mouse_visible();
void mouse_get_ranges(std::int16_t* xmin, std::int16_t* xmax, std::int16_t* ymin, std::int16_t* ymax);
}  // namespace platform
