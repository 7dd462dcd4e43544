// A frame two pixels outside an area, after testing the area against the screen limits.
#pragma once

#include <cstdint>

// Frames the area with top left (sol_, ust_), width sag_ and height alt_.
// An area out of the limits ends the program with a message and code 255.
void cerceve(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_);
