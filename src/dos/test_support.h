// What only tests look at or set up: state of the platform services that the
// program itself never reads. The functions live with their services.
#pragma once

#include <cstdint>

namespace platform {

// The frame for writing, for tests that set up a screen directly.
std::uint8_t* frame_for_writing();
// The drawing colour and the fill colour in effect.
int current_color();
int current_fill_color();

// The mouse driver: its visibility counter (the pointer shows only at 0) and ranges.
int mouse_visibility_counter();
bool mouse_visible();
void mouse_get_ranges(std::int16_t* xmin, std::int16_t* xmax, std::int16_t* ymin, std::int16_t* ymax);

// The keyboard's typematic setting as last set (delay code, rate code).
void kbd_get_typematic(int* delay_code, int* rate_code);

// How many streams opened with dos_fopen are still open.
int dos_open_stream_count();

}  // namespace platform
