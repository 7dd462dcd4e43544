// The contact sheet: decoded pages in a grid, each with its file name below it.
#include "sheet.h"

#include <algorithm>

#include "format/font8x8.h"
#include "picture_format.h"

namespace psdf {

namespace {

constexpr int kCellHeight = kHeight + kSheetLabelHeight;
constexpr int kLabelChars = kWidth / kFontWidth;

// Centres the text under the picture: 10 characters are 80 pixels wide and start 120 to the right
// of `left`. Nothing is clipped here, so the text must fit the picture's width, as sheet_label
// makes sure.
void draw_label(std::vector<std::uint8_t>& sheet, int sheet_width, int left, int top, const std::string& text) {
    const int x0 = left + (kWidth - static_cast<int>(text.size()) * kFontWidth) / 2;
    for_each_ink_pixel(x0, top, text.c_str(), [&](int px, int py) {
        sheet[static_cast<std::size_t>(py) * sheet_width + px] = kSheetInk;
    });
}

}  // namespace

// With 4 columns, picture 5 is in column 1 of row 1, at x = 8 + 328 = 336 and y = 8 + 220 = 228.
int SheetLayout::picture_x(int k) const { return kSheetGap + (k % columns) * (kWidth + kSheetGap); }
int SheetLayout::picture_y(int k) const { return kSheetGap + (k / columns) * (kCellHeight + kSheetGap); }

SheetLayout sheet_layout(int count, int columns) {
    SheetLayout l;
    l.count = count;
    // The outer max keeps one column even for a count of 0, so the divisions by columns stay
    // defined.
    l.columns = std::max(1, std::min(columns, count));
    // Rounds up: 5 pictures in 4 columns take (5 + 3) / 4 = 2 rows.
    l.rows = (count + l.columns - 1) / l.columns;
    l.width = kSheetGap + l.columns * (kWidth + kSheetGap);
    l.height = kSheetGap + l.rows * (kCellHeight + kSheetGap);
    return l;
}

std::string sheet_label(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The length is counted in bytes; a longer name keeps its first 37 and gets three dots.
    if (static_cast<int>(name.size()) > kLabelChars) name = name.substr(0, kLabelChars - 3) + "...";
    return name;
}

// Each picture must hold kPixels values. Pictures beyond layout.count are skipped, and cells
// without a picture stay plain ground.
std::vector<std::uint8_t> draw_sheet(const SheetLayout& layout, const std::vector<SheetPicture>& pictures) {
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(layout.width) * layout.height, kSheetGround);
    for (int k = 0; k < static_cast<int>(pictures.size()) && k < layout.count; ++k) {
        const int left = layout.picture_x(k), top = layout.picture_y(k);
        const auto& px = pictures[k].pixels;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * kWidth, kWidth,
                        sheet.begin() + static_cast<std::ptrdiff_t>(top + y) * layout.width + left);
        draw_label(sheet, layout.width, left, top + kHeight + 2, sheet_label(pictures[k].file));
    }
    return sheet;
}

}  // namespace psdf
