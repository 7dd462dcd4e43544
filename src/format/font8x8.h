// The 8 x 8 bitmap font of the screen's text: one glyph for each printable
// ASCII character (32 to 126), and the one way its ink is laid out on a grid.
//
//   sdfformat::for_each_ink_pixel(x, y, "SIL", [&](int px, int py) { plot(px, py); });
//
// calls the function once for every ink pixel of the text whose top left is at
// (x, y), left to right, 8 pixels a character; a character outside the font
// is drawn as '?'. The caller decides what an ink pixel does (and clips).
#pragma once

#include <cstdint>

namespace sdfformat {

constexpr int kFontWidth = 8;
constexpr int kFontHeight = 8;
constexpr int kFontFirst = 32;  // the font covers printable ASCII, 32 to 126
constexpr int kFontLast = 126;

// Rows of a glyph, top first; bit 7 is the leftmost pixel.
extern const std::uint8_t font8x8[kFontLast - kFontFirst + 1][kFontHeight];

// The glyph of a character; '?' for one the font does not have.
inline const std::uint8_t* glyph_of(unsigned char c) {
    if (c < kFontFirst || c > kFontLast) c = '?';
    return font8x8[c - kFontFirst];
}

template <class Plot>
void for_each_ink_pixel(int left, int top, const char* text, Plot&& plot) {
    for (int n = 0; text[n] != '\0'; ++n) {
        const std::uint8_t* glyph = glyph_of(static_cast<unsigned char>(text[n]));
        for (int row = 0; row < kFontHeight; ++row)
            for (int col = 0; col < kFontWidth; ++col)
                if (glyph[row] & (0x80 >> col)) plot(left + n * kFontWidth + col, top + row);
    }
}

}  // namespace sdfformat
