// The contact sheet: decoded pages in a grid, each with its file name below it.
#include "contact_sheet.h"

#include <algorithm>

#include "format/font8x8.h"
#include "format/palette.h"
#include "format/picture.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

constexpr int kCellHeight = kHeight + kContactSheetLabelHeight;
// 320 / 8 = 40 characters fit across one picture.
constexpr int kLabelChars = kWidth / kFontWidth;

void draw_label(std::vector<std::uint8_t>& sheet, int sheet_width, int left, int top, const std::string& text) {
    // Ten characters are 80 pixels wide and start 120 pixels in from the picture's left edge. The
    // text must be no longer than kLabelChars, as contact_sheet_label ensures, or x0 falls left of
    // the picture; the pixel writes below are not bounds-checked.
    const int x0 = left + (kWidth - static_cast<int>(text.size()) * kFontWidth) / 2;
    for_each_ink_pixel(x0, top, text.c_str(), [&](int px, int py) {
        sheet[static_cast<std::size_t>(py) * sheet_width + px] = kContactSheetInk;
    });
}

}  // namespace

int ContactSheetLayout::picture_x(int k) const { return kContactSheetGap + (k % columns) * (kWidth + kContactSheetGap); }
int ContactSheetLayout::picture_y(int k) const { return kContactSheetGap + (k / columns) * (kCellHeight + kContactSheetGap); }

ContactSheetLayout contact_sheet_layout(int count, int columns) {
    ContactSheetLayout l;
    l.count = count;
    // Keeps at least one column even for no pictures, because the row count below and picture_x
    // and picture_y divide by it.
    l.columns = std::max(1, std::min(columns, count));
    // Rounds up, so 5 pictures in 4 columns take 2 rows.
    l.rows = (count + l.columns - 1) / l.columns;
    l.width = kContactSheetGap + l.columns * (kWidth + kContactSheetGap);
    l.height = kContactSheetGap + l.rows * (kCellHeight + kContactSheetGap);
    return l;
}

int contact_sheet_columns_needed(int count) {
    // Each grid row costs 212 + 8 pixels after the top gap, so (1000000 - 8) / 220 gives 4545
    // rows; picture 4546 forces a second column.
    const int most_rows = (kContactSheetMaxHeight - kContactSheetGap) / (kCellHeight + kContactSheetGap);
    return std::max(1, (count + most_rows - 1) / most_rows);
}

std::string contact_sheet_label(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A 41-character name keeps its first 37 and gains the dots, 40 in all.
    if (static_cast<int>(name.size()) > kLabelChars) name = name.substr(0, kLabelChars - 3) + "...";
    return name;
}

void draw_contact_sheet(const ContactSheetLayout& layout, const ContactSheetLoader& load, const ContactSheetRowSink& emit) {
    std::vector<ContactSheetPicture> slots(static_cast<std::size_t>(layout.columns));
    // One band: a grid row of pictures and their labels, with the gap above.
    const int band_height = kContactSheetGap + kCellHeight;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(layout.width) * band_height);
    for (int row = 0; row < layout.rows; ++row) {
        // The band still holds the previous grid row, which would show through in the empty cells
        // of a short last row.
        std::fill(band.begin(), band.end(), kContactSheetGround);
        for (int column = 0; column < layout.columns; ++column) {
            const int k = row * layout.columns + column;
            if (k >= layout.count) break;
            ContactSheetPicture& picture = slots[static_cast<std::size_t>(column)];
            load(k, picture);
            // picture_y counts from the top of the sheet; taking off the bands already emitted
            // leaves kContactSheetGap in every row.
            const int left = layout.picture_x(k), top = layout.picture_y(k) - row * band_height;
            // The loader must have filled all 320 x 200 pixels, since the copy does not check the
            // size.
            for (int y = 0; y < kHeight; ++y)
                std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth, kWidth,
                            band.begin() + static_cast<std::ptrdiff_t>(top + y) * layout.width + left);
            draw_label(band, layout.width, left, top + kHeight + 2, contact_sheet_label(picture.file));
        }
        // The pointer leads into the band, which the next grid row overwrites, so the sink must
        // use or copy the row before it returns.
        for (int y = 0; y < band_height; ++y) emit(&band[static_cast<std::size_t>(y) * layout.width]);
    }
    // The gap under the last grid row.
    std::fill(band.begin(), band.begin() + static_cast<std::ptrdiff_t>(layout.width) * kContactSheetGap, kContactSheetGround);
    // Brings the rows emitted to exactly layout.height: 220 for each grid row and these 8.
    for (int y = 0; y < kContactSheetGap; ++y) emit(&band[static_cast<std::size_t>(y) * layout.width]);
}

}  // namespace psdf
