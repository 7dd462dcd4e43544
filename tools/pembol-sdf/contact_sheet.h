// A contact sheet: pictures side by side in a grid on a light grey ground,
// row by row, each with its name under it in the program's 8 x 8 font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace psdf {

constexpr int kContactSheetGap = 8;           // around the grid and between its cells
constexpr int kContactSheetLabelHeight = 12;  // under each picture: 2 pixels, the 8 of the text, 2 pixels
constexpr int kContactSheetDefaultColumns = 4;
constexpr int kContactSheetMaxColumns = 64;
// The tallest sheet written: libpng's limit on the rows of the images it
// writes, which many viewers share.
constexpr int kContactSheetMaxHeight = 1'000'000;
constexpr std::uint8_t kContactSheetGround = 7;  // light grey, so that white pages stand out
constexpr std::uint8_t kContactSheetInk = 0;     // the labels

struct ContactSheetLayout {
    int count = 0, columns = 0, rows = 0;
    int width = 0, height = 0;
    // The top left corner of the k-th picture; its label lies centred below it.
    int picture_x(int k) const;
    int picture_y(int k) const;
};

// The grid for `count` pictures in at most `columns` columns (never more
// columns than pictures).
ContactSheetLayout contact_sheet_layout(int count, int columns);

// The fewest columns that keep a sheet of `count` pictures within
// kContactSheetMaxHeight (possibly more than kContactSheetMaxColumns).
int contact_sheet_columns_needed(int count);

// The label drawn under a picture: its file name without the folder, cut to
// what fits under a picture (40 characters, a longer one ends in "...").
std::string contact_sheet_label(const std::string& path);

struct ContactSheetPicture {
    std::string file;                  // labelled with contact_sheet_label(file)
    std::vector<std::uint8_t> pixels;  // 320 x 200 colour indexes
};

// Loads the k-th picture (from 0) into `into`, whose storage it may reuse.
using ContactSheetLoader = std::function<void(int k, ContactSheetPicture& into)>;
// Takes one row of the sheet: layout.width colour indexes.
using ContactSheetRowSink = std::function<void(const std::uint8_t* row)>;

// Draws the sheet from top to bottom, one row of the grid at a time: the
// pictures of a grid row are loaded (into the same `columns` slots for every
// grid row), then that band of the sheet is handed on row by row before the
// next grid row is loaded. So the memory it needs is that of one grid row,
// however many pictures there are.
void draw_contact_sheet(const ContactSheetLayout& layout, const ContactSheetLoader& load, const ContactSheetRowSink& emit);

}  // namespace psdf
