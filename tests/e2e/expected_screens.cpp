// The expected screens of the end-to-end tests.
#include "expected_screens.h"

#include <deque>

namespace e2e {

void box(Screen& s, int l, int t, int r, int b, std::uint8_t inside) {
    s.fill(l + 1, t + 1, r - 1, b - 1, inside);
    s.outline(l, t, r, b, kBlack);
}

// Drawn from the layout table, not with the program's drawing calls, so that
// it checks where the program puts the bar, its boxes and its labels.
Screen colouring_screen(const std::vector<std::uint8_t>& pic) {
    Screen s;
    support::Image picture(kPicW, kPicH, kWhite);
    picture.px = pic;
    s.paste(picture, 0, 0, 2);
    s.fill(0, 0, kWidth - 1, 0, kBlack);
    s.fill(0, 399, kWidth - 1, 400, kBlack);
    s.fill(0, 0, 0, 399, kBlack);
    box(s, 0, 401, 639, 479, kGreen);
    box(s, 1, 410, 35, 470, kYellow);
    for (int k = 0; k < 15; ++k) box(s, 40 + 25 * k, 420, 65 + 25 * k, 470, static_cast<std::uint8_t>(k + 1));
    box(s, 430, 410, 495, 470, kYellow);
    box(s, 500, 410, 565, 470, kYellow);
    box(s, 570, 410, 635, 470, kYellow);
    s.text(440, 440, "SIL", kBlack);
    s.text(510, 440, "RESIM ", kBlack);
    s.text(520, 450, "SEC", kBlack);
    s.text(580, 440, "CIK", kBlack);
    return s;
}

// A plain breadth-first fill of our own, kept apart from the program's span
// fill on purpose: it is the reference the program's fills are checked against.
void fill(Screen& s, std::pair<int, int> seed, std::uint8_t c) {
    std::vector<bool> seen(kWidth * kHeight, false);
    std::deque<std::pair<int, int>> todo{seed};
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || seen[y * kWidth + x] || s.at(x, y) == kBlack) continue;
        seen[y * kWidth + x] = true;
        s.at(x, y) = c;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
}

void picked(Screen& s, std::uint8_t c) { fill(s, {5, 415}, c); }

std::pair<int, int> swatch(int c) { return {40 + 25 * (c - 1) + 12, 445}; }

}  // namespace e2e
