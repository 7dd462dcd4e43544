// The bundled colouring pages as a book for children: every page is for one
// of two levels, named by the start of its title, and has as many regions as
// its level asks for; each level has enough pages; and every region is big
// and wide enough for a child to colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/regions.h"
#include "pembol-sdf/program_decoder.h"
#include "tool_run.h"

namespace {

using fixtures::tool;
using fixtures::ToolRun;

struct Level {
    const char* prefix;  // how its pages' titles begin
    int fewest, most;    // regions a page of it has
};

// Ages 3 to 5: big shapes. Ages 6 to 8: whole scenes with more to find.
const Level kLevels[] = {{"3-5 ", 10, 40}, {"6-8 ", 50, 150}};
constexpr int kPagesPerLevel = 16;

// A region a child can colour has this many pixels at least, and somewhere a
// square of this side wholly inside it (so it is wider than a line).
constexpr int kLeastPixels = 64;
constexpr int kSquare = 4;

std::vector<std::string> bundled_pages() {
    namespace fs = std::filesystem;
    std::vector<std::string> pages;
    if (fs::is_directory(PEMBOL_PICTURES_DIR))
        for (const auto& e : fs::directory_iterator(PEMBOL_PICTURES_DIR))
            if (e.path().extension() == ".sdf") pages.push_back(e.path().string());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// The description in a page's header, as `pembol-sdf info` shows it.
std::string title_of(const std::string& page) {
    const ToolRun r = tool({"info", page});
    EXPECT_EQ(0, r.code) << page << ": " << r.err;
    std::smatch m;
    static const std::regex description(R"(description \(acikla\): *"(.*)\")");
    return std::regex_search(r.out, m, description) ? m[1].str() : std::string();
}

const Level* level_of(const std::string& title) {
    for (const Level& level : kLevels)
        if (title.rfind(level.prefix, 0) == 0) return &level;
    return nullptr;
}

// Whether the square of side kSquare with its top left at (x, y) lies wholly
// inside region r.
bool square_inside(const psdf::PageReport& page, int r, int x, int y) {
    if (x + kSquare > sdfformat::kWidth || y + kSquare > sdfformat::kHeight) return false;
    for (int dy = 0; dy < kSquare; ++dy)
        for (int dx = 0; dx < kSquare; ++dx)
            if (page.region_of[(y + dy) * sdfformat::kWidth + x + dx] != r) return false;
    return true;
}

// The regions of a page a child cannot colour: too small, or nowhere wider
// than kSquare - 1 pixels. Each named by its first pixel.
std::vector<std::string> slivers(const psdf::PageReport& page) {
    const int count = static_cast<int>(page.regions.size());
    std::vector<bool> has_square(count, false);
    for (int y = 0; y < sdfformat::kHeight; ++y)
        for (int x = 0; x < sdfformat::kWidth; ++x) {
            const int r = page.region_of[y * sdfformat::kWidth + x];
            if (r >= 0 && !has_square[r] && square_inside(page, r, x, y)) has_square[r] = true;
        }
    std::vector<std::string> found;
    for (int r = 0; r < count; ++r) {
        const psdf::Region& region = page.regions[r];
        if (region.size < kLeastPixels || !has_square[r])
            found.push_back(std::to_string(region.size) + " pixels at (" + std::to_string(region.x) + ", " +
                            std::to_string(region.y) + ")" + (has_square[r] ? "" : ", no 4 x 4 square inside"));
    }
    return found;
}

TEST(BundledPages, EachHasALevelAndTheRegionsOfIt) {
    const std::vector<std::string> pages = bundled_pages();
    ASSERT_FALSE(pages.empty()) << "no pages in " << PEMBOL_PICTURES_DIR;
    for (const std::string& page : pages) {
        // The chooser's box holds 12 characters.
        EXPECT_LE(std::filesystem::path(page).filename().string().size(), 12u) << page;
        const std::string title = title_of(page);
        const Level* level = level_of(title);
        if (level == nullptr) {
            ADD_FAILURE() << page << ": the title \"" << title << "\" does not start with a level";
            continue;
        }
        const psdf::PageReport report = psdf::analyse_page(psdf::decode_with_program(page, fixtures::read_bytes(page), 1));
        ASSERT_TRUE(report.colouring_page) << page;
        const int regions = static_cast<int>(report.regions.size());
        EXPECT_GE(regions, level->fewest) << page << " (" << title << ")";
        EXPECT_LE(regions, level->most) << page << " (" << title << ")";
    }
}

TEST(BundledPages, EachLevelHasSixteenPagesAtLeast) {
    std::map<std::string, int> pages_of_level;
    for (const std::string& page : bundled_pages())
        if (const Level* level = level_of(title_of(page))) ++pages_of_level[level->prefix];
    for (const Level& level : kLevels)
        EXPECT_GE(pages_of_level[level.prefix], kPagesPerLevel)
            << "pages whose titles start with \"" << level.prefix << "\"";
}

TEST(BundledPages, EveryRegionIsBigAndWideEnoughToColour) {
    const std::vector<std::string> pages = bundled_pages();
    ASSERT_FALSE(pages.empty()) << "no pages in " << PEMBOL_PICTURES_DIR;
    for (const std::string& page : pages) {
        const psdf::PageReport report = psdf::analyse_page(psdf::decode_with_program(page, fixtures::read_bytes(page), 1));
        for (const std::string& sliver : slivers(report)) ADD_FAILURE() << page << ": a region of " << sliver;
    }
}

// The check above, on a page drawn here: a 3-pixel-wide band and a small box
// are found; a wide shape is not.
TEST(BundledPages, TheSliverCheckFindsThinAndSmallRegions) {
    std::vector<std::uint8_t> pixels(sdfformat::kPixels, 15);
    auto ink = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) pixels[y * sdfformat::kWidth + x] = 0;
    };
    // A closed box of 60 x 3 white pixels (a band like a hat's brim).
    ink(10, 10, 71, 10), ink(10, 14, 71, 14), ink(10, 10, 10, 14), ink(71, 10, 71, 14);
    // A closed box of 6 x 6 white pixels: wide, but only 36 pixels.
    ink(100, 10, 107, 10), ink(100, 17, 107, 17), ink(100, 10, 100, 17), ink(107, 10, 107, 17);
    // A closed box of 20 x 20: fine.
    ink(150, 50, 171, 50), ink(150, 71, 171, 71), ink(150, 50, 150, 71), ink(171, 50, 171, 71);
    const std::vector<std::string> found = slivers(psdf::analyse_page(pixels));
    ASSERT_EQ(2u, found.size());
    EXPECT_EQ("180 pixels at (11, 11), no 4 x 4 square inside", found[0]);
    EXPECT_EQ("36 pixels at (101, 11)", found[1]);
}

}  // namespace
