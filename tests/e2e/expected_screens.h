// The screens the end-to-end tests expect, drawn on the tests' shared painter:
// the colouring screen from its layout, and a fill as the program does it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pictures.h"
#include "support/image.h"

namespace e2e {

constexpr int kWidth = support::kScreenWidth, kHeight = support::kScreenHeight;

// A screen: one colour index per screen pixel, black to start with.
struct Screen : support::Image {
    Screen() : Image(kWidth, kHeight, kBlack) {}
    explicit Screen(const support::Image& image) : Image(image) {}
};

using support::difference;

// A one-pixel rectangle outline.
inline void outline(Screen& s, int l, int t, int r, int b, std::uint8_t c) { s.outline(l, t, r, b, c); }
// A black-outlined box filled inside.
void box(Screen& s, int l, int t, int r, int b, std::uint8_t inside);
// A text in the 8 x 8 font with its top left at (x, y).
inline void text(Screen& s, int x, int y, const char* t, std::uint8_t c) { s.text(x, y, t, c); }

// The colouring screen right after a picture is opened: the picture at double
// size over rows 0 to 399, black lines over row 0, row 399 and column 0, row
// 400 black, and the colour bar.
Screen colouring_screen(const std::vector<std::uint8_t>& pic);
// A flood fill as the program does it: every pixel reachable from the seed
// through its four neighbours that is not black.
void fill(Screen& s, std::pair<int, int> seed, std::uint8_t c);
// The current-colour box showing a picked colour.
void picked(Screen& s, std::uint8_t c);
// The middle of the swatch of colour c (1 to 15).
std::pair<int, int> swatch(int c);

// The colouring screen's buttons, and the chooser's return button.
constexpr std::pair<int, int> kSil{460, 420}, kChoose{530, 430}, kCik{600, 420}, kChooserReturn{345, 425};

}  // namespace e2e
