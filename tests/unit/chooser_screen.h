// The chooser tests' own model: the pages of the test book, the chooser's
// artwork, the clicks the tests script, and the chooser screen the program
// should show, drawn from the chooser's layout on the tests' shared painter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/image.h"

namespace chooser {

// ---- The pictures -------------------------------------------------------

// A page of the book: white, with a black frame, a wall between a left and a
// right room, and in the right room a block of the page's own colour, which
// tells the pages apart.
support::Image page(std::uint8_t mark);
// The mark of the n-th picture of a book (counting round twelve marks that are
// neither black, white, green, the first fill, nor yellow).
std::uint8_t mark_of(int n);

// The chooser's artwork: rows 100 to 149 hold a pattern that tells every
// pixel's place (never black or white); everything else is yellow, so a panel
// or button drawn from the wrong part of the artwork shows.
std::uint8_t menu_colour(int px, int py);
void write_menu(const std::string& file);

// ---- The chooser's layout -----------------------------------------------

struct Click {
    int x, y;
    std::uint8_t buttons = 1;
};
constexpr Click kDown = {235, 350};
constexpr Click kUp = {235, 270};
constexpr Click kReturn = {345, 425};
// A click on the middle of row r's name.
inline Click row(int r) { return {100, 248 + 15 * r}; }
inline Click list_at(int y) { return {100, y}; }
inline std::vector<Click> times(int n, Click c) { return std::vector<Click>(n, c); }
inline std::vector<Click> operator+(std::vector<Click> a, const std::vector<Click>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr int kNoBox = -1;

// What the chooser screen should show.
struct View {
    int first;    // index of the file on the first row
    int box_row;  // row framed by the box, or kNoBox
    int preview;  // index of the file the preview shows
};

// The chooser screen by its layout: the panel and the return button from the
// artwork, the list area with its names and box, and the preview of the book
// `names` (the n-th name showing page mark_of(n)). Drawn from the layout and
// the artwork's pattern, not with the program's drawing calls, on purpose.
support::Image chooser_screen(const std::vector<std::string>& names, const View& v);

// The preview's part of the chooser screen drawn over `screen`: the name strip
// blanked, the two frames, the name and the picture of page `mark`.
void draw_preview(support::Image& screen, const std::string& name, std::uint8_t mark);

// The colouring screen's picture area (640 x 400) showing page `mark`, its left
// room filled with `left_room` (or left as it is when negative).
support::Image colouring_picture(std::uint8_t mark, int left_room = -1);

}  // namespace chooser
