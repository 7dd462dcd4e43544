// A contact sheet: pictures side by side in a grid on a light grey ground,
// row by row, each with its name under it in the program's 8 x 8 font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdf {

constexpr int kSheetGap = 8;           // around the grid and between its cells
constexpr int kSheetLabelHeight = 12;  // under each picture: 2 pixels, the 8 of the text, 2 pixels
constexpr int kSheetDefaultColumns = 4;
constexpr int kSheetMaxColumns = 64;
constexpr std::uint8_t kSheetGround = 7;  // light grey, so that white pages stand out
constexpr std::uint8_t kSheetInk = 0;     // the labels

struct SheetLayout {
    int count = 0, columns = 0, rows = 0;
    int width = 0, height = 0;
    // The top left corner of the k-th picture; its label lies centred below it.
    int picture_x(int k) const;
    int picture_y(int k) const;
};

// The grid for `count` pictures in at most `columns` columns (never more
// columns than pictures).
SheetLayout sheet_layout(int count, int columns);

// The label drawn under a picture: its file name without the folder, cut to
// what fits under a picture (40 characters, a longer one ends in "...").
std::string sheet_label(const std::string& path);

struct SheetPicture {
    std::string file;                  // labelled with sheet_label(file)
    std::vector<std::uint8_t> pixels;  // 320 x 200 colour indexes
};

// The sheet's colour indexes, row by row, layout.width x layout.height.
std::vector<std::uint8_t> draw_sheet(const SheetLayout& layout, const std::vector<SheetPicture>& pictures);

}  // namespace psdf
