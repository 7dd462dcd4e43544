// The chooser tests' pages, artwork and expected screens.
#include "chooser_screen.h"

#include "dos/graphics.h"
#include "harness.h"

namespace chooser {

namespace {
const std::uint8_t kMarks[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
}  // namespace

support::Image page(std::uint8_t mark) {
    support::Image c = support::page();
    c.outline(0, 0, 319, 199, BLACK, 2);
    c.fill(159, 0, 160, 199, BLACK);
    c.fill(200, 50, 280, 150, mark);
    return c;
}

// Picture 12 has the same mark as picture 0; n must not be negative, as it indexes the table.
std::uint8_t mark_of(int n) { return kMarks[n % 12]; }

std::uint8_t menu_colour(int px, int py) {
    // The remainder plus one runs from 1 to 13, which keeps the pattern clear of black, yellow and
    // white.
    return py >= 100 && py < 150 ? static_cast<std::uint8_t>(1 + (px * 7 + py * 3) % 13)
                                 : static_cast<std::uint8_t>(YELLOW);
}

void write_menu(const std::string& file) {
    support::Image c = support::page();
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 320; ++px) c.at(px, py) = menu_colour(px, py);
    test::PictureFile::of_image(c).write(file);
}

void draw_preview(support::Image& img, const std::string& name, std::uint8_t mark) {
    // The strip is blanked before the frames and name are drawn, so nothing of a longer earlier
    // name remains.
    img.fill(0, 0, 320, 22, BLACK);
    img.outline(0, 0, 324, 19, WHITE);
    img.outline(0, 20, 324, 224, WHITE);
    img.paste(page(mark), 2, 23);
    img.text(120, 5, name.substr(0, 25), WHITE);  // cut at the strip's edge, x 320
}

support::Image chooser_screen(const std::vector<std::string>& names, const View& v) {
    support::Image img = support::screen();
    // The panel is 70 x 50 artwork pixels from (0, 100), each drawn 4 x 4.
    for (int py = 220; py <= 419; ++py)
        for (int px = 0; px <= 279; ++px) img.at(px, py) = menu_colour(px / 4, 100 + (py - 220) / 4);
    // The return button is artwork columns 75 to 131 and rows 100 to 121, at twice their size.
    for (int py = 400; py <= 443; ++py)
        for (int px = 290; px <= 403; ++px) img.at(px, py) = menu_colour(75 + (px - 290) / 2, 100 + (py - 400) / 2);
    // The list area lies on top of the panel, so it is blanked after the panel is painted and
    // before the box and names.
    img.fill(20, 240, 180, 400, BLACK);
    if (v.box_row != kNoBox) img.outline(20, 240 + 15 * v.box_row, 120, 255 + 15 * v.box_row, WHITE);
    draw_preview(img, names[v.preview], mark_of(v.preview));
    // Rows past the last name stay black. Twenty characters of 8 pixels from x 20 end at 180, the
    // list area's right edge.
    for (int r = 0; r < 9; ++r)
        if (v.first + r < static_cast<int>(names.size())) img.text(20, 245 + 15 * r, names[v.first + r].substr(0, 20), WHITE);
    return img;
}

support::Image colouring_picture(std::uint8_t mark, int left_room) {
    support::Image c = page(mark);
    // Fills from inside the two-pixel frame up to the wall at x 159, leaving both black.
    if (left_room >= 0) c.fill(2, 2, 158, 197, static_cast<std::uint8_t>(left_room));
    support::Image img(support::kScreenWidth, 400, BLACK);
    img.paste(c, 0, 0, 2);
    return img;
}

}  // namespace chooser
