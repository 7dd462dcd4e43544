// The contact sheet holds one row of its grid at a time: whatever the number
// of pictures, it loads a grid row's pictures into the same few slots and
// hands that band on before it loads the next.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "format/palette.h"
#include "format/picture.h"
#include "pembol-sdf/cli.h"
#include "pembol-sdf/contact_sheet.h"

namespace {

struct Counts {
    int columns, pictures;
};

class SheetMemory : public ::testing::TestWithParam<Counts> {};

TEST_P(SheetMemory, HoldsOneGridRowOfPicturesAtATime) {
    const auto [columns, count] = GetParam();
    const psdf::ContactSheetLayout layout = psdf::contact_sheet_layout(count, columns);
    const int band = psdf::kContactSheetGap + sdfformat::kHeight + psdf::kContactSheetLabelHeight;
    std::set<const psdf::ContactSheetPicture*> slots;
    int loaded = 0, rows = 0;
    bool in_order = true;
    std::vector<std::uint8_t> first_pixel;  // each row's first picture pixel, column 0
    psdf::draw_contact_sheet(
        layout,
        [&](int k, psdf::ContactSheetPicture& into) {
            // Loaded only once every row above its grid row is out, and
            // before any of its own.
            if (k != loaded || rows != (k / layout.columns) * band) in_order = false;
            ++loaded;
            slots.insert(&into);
            // Appended in place: `"p" + text` makes GCC 12 in a Release build
            // warn of an overlapping copy (-Wrestrict, GCC bug 105329).
            into.file = std::to_string(k);
            into.file += ".sdf";
            into.pixels.assign(sdfformat::kPixels, static_cast<std::uint8_t>(k % 16));
        },
        [&](const std::uint8_t* row) {
            first_pixel.push_back(row[psdf::kContactSheetGap]);
            ++rows;
        });
    EXPECT_TRUE(in_order);
    EXPECT_EQ(count, loaded);
    EXPECT_LE(slots.size(), static_cast<std::size_t>(layout.columns));
    ASSERT_EQ(layout.height, rows);
    // Each grid row shows its own first picture, not a later one.
    for (int r = 0; r < layout.rows; ++r)
        EXPECT_EQ((r * layout.columns) % 16, first_pixel[static_cast<std::size_t>(r * band + psdf::kContactSheetGap + 50)]) << r;
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetMemory,
                         ::testing::Values(Counts{4, 10}, Counts{4, 200}, Counts{1, 30}, Counts{64, 3}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "columns" + std::to_string(info.param.pictures);
                         });

TEST(Sheet, ASheetTallerThanAPngMayBeIsRefusedInWords) {
    EXPECT_EQ(1, psdf::contact_sheet_columns_needed(4545));  // 999 908 pixels high
    EXPECT_EQ(2, psdf::contact_sheet_columns_needed(4546));
    struct Case {
        int pictures, columns;
        std::string message;
    };
    const Case cases[] = {
        {4600, 1,
         "a sheet of 4600 pictures in 1 column would be 1012008 pixels high, more than the 1000000 a sheet may be: "
         "give --columns 2 or more"},
        {20000, 4,
         "a sheet of 20000 pictures in 4 columns would be 1100008 pixels high, more than the 1000000 a sheet may be: "
         "give --columns 5 or more"},
        {300000, 64,
         "a sheet of 300000 pictures in 64 columns would be 1031368 pixels high, more than the 1000000 a sheet may "
         "be; 300000 pictures do not fit on one sheet even in 64 columns: make several sheets"},
    };
    for (const Case& c : cases) {
        // Refused before any picture is read or the output is touched: the
        // files need not exist.
        std::vector<std::string> args = {"sheet", "--columns", std::to_string(c.columns), "/nowhere/sheet.png"};
        args.insert(args.end(), static_cast<std::size_t>(c.pictures), "/nowhere/p.sdf");
        std::ostringstream out, err;
        EXPECT_EQ(psdf::kExitUsage, psdf::run(args, out, err));
        EXPECT_EQ("pembol-sdf: " + c.message + " (see pembol-sdf --help)\n", err.str());
    }
}

}  // namespace
