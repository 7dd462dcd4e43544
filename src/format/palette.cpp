// The display's 16 default colours and their names.
#include "palette.h"

namespace sdfformat {

// Bit 0 of the index adds 170 blue, bit 1 170 green, bit 2 170 red, and bit 3 adds 85 to all three
// channels: index 9 is {85, 85, 255}. Index 6 breaks the pattern, its green being 85 where the
// rule gives 170.
const std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

const char* colour_name(int index) {
    static const char* const names[16] = {
        "black",      "blue",        "green",       "cyan",
        "red",        "magenta",     "brown",       "light grey",
        "dark grey",  "light blue",  "light green", "light cyan",
        "light red",  "light magenta", "yellow",    "white",
    };
    return index >= 0 && index < 16 ? names[index] : "?";
}

}  // namespace sdfformat
