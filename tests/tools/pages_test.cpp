// The bundled colouring pages as a book for children: every page is for one
// of two levels, named by the start of its title, and has as many regions as
// its level asks for; each level has enough pages, and the older level's
// pages are whole scenes, not a few shapes; every region is big and wide
// enough for a child to colour; and a level printed as a book holds just
// that level's pages, titled with their names alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/regions.h"
#include "pembol-sdf/program_decoder.h"
#include "support/pdf_pages.h"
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
constexpr int kPagesPerLevel = 20;
// Half the older level's pages at least have this many regions: they spread
// over the level's range instead of crowding at its floor.
constexpr int kOlderMedianRegions = 75;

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

TEST(BundledPages, EachLevelHasTwentyPagesAtLeast) {
    std::map<std::string, int> pages_of_level;
    for (const std::string& page : bundled_pages())
        if (const Level* level = level_of(title_of(page))) ++pages_of_level[level->prefix];
    for (const Level& level : kLevels)
        EXPECT_GE(pages_of_level[level.prefix], kPagesPerLevel)
            << "pages whose titles start with \"" << level.prefix << "\"";
}

TEST(BundledPages, HalfTheOlderPagesHaveSeventyFiveRegionsAtLeast) {
    std::vector<int> regions;
    for (const std::string& page : bundled_pages())
        if (const Level* level = level_of(title_of(page)); level == &kLevels[1])
            regions.push_back(
                static_cast<int>(psdf::analyse_page(psdf::decode_with_program(page, fixtures::read_bytes(page), 1)).regions.size()));
    ASSERT_FALSE(regions.empty());
    std::sort(regions.begin(), regions.end());
    // The middle page, or the two middle pages' mean when there is an even number.
    const std::size_t n = regions.size();
    const double median = n % 2 ? regions[n / 2] : (regions[n / 2 - 1] + regions[n / 2]) / 2.0;
    EXPECT_GE(median, kOlderMedianRegions) << n << " pages for ages 6 to 8";
}

// What a teacher prints for one class: `book --level` on the whole folder
// makes a sheet for each of that level's pages and no other, in the order of
// their names; no sheet shows the level, and the PDF is named after the book.
TEST(BundledPages, ALevelsBookHoldsItsPagesByNameAlone) {
    const std::vector<std::string> pages = bundled_pages();
    ASSERT_FALSE(pages.empty());
    for (const Level& level : kLevels) {
        const std::string ages(level.prefix, std::string(level.prefix).size() - 1);
        SCOPED_TRACE(ages);
        std::vector<std::string> names;
        for (const std::string& page : pages) {
            const std::string title = title_of(page);
            if (title.rfind(level.prefix, 0) == 0) names.push_back(title.substr(std::string(level.prefix).size()));
        }
        std::sort(names.begin(), names.end(), [](std::string a, std::string b) {
            for (auto* s : {&a, &b})
                for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return a < b;
        });
        fixtures::TempDir dir;
        std::vector<std::string> args = {"book", "--level", ages, dir / "book.pdf"};
        args.insert(args.end(), pages.begin(), pages.end());
        const ToolRun r = tool(args);
        ASSERT_EQ(0, r.code) << r.err;
        ASSERT_EQ(names.size(), support::pdf_page_sizes(dir / "book.pdf").size());
        for (std::size_t k = 0; k < names.size(); ++k) {
            const std::string shown = support::pdf_text(dir / "book.pdf", static_cast<int>(k) + 1);
            EXPECT_EQ(names[k], shown) << "sheet " << k + 1;
            for (const Level& any : kLevels)
                EXPECT_EQ(std::string::npos, shown.find(std::string(any.prefix, 3))) << shown;
        }
        const std::string info = fixtures::run_program({"pdfinfo", dir / "book.pdf"}).out;
        EXPECT_NE(std::string::npos, info.find("Title:           pembol colouring book, ages " + ages + "\n"))
            << info;
    }
}

// The drawings the pages are made from (art/pages/*.svg), each as its text.
std::vector<std::pair<std::string, std::string>> drawings() {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> found;
    if (fs::is_directory(PEMBOL_ART_PAGES_DIR))
        for (const auto& e : fs::directory_iterator(PEMBOL_ART_PAGES_DIR))
            if (e.path().extension() == ".svg")
                found.emplace_back(e.path().filename().string(), fixtures::read_file(e.path().string()));
    std::sort(found.begin(), found.end());
    return found;
}

// Whether a drawing has the motif: named in one of its parts' comments (the
// first comment describes the whole page, so it is left out), or for the
// ground, drawn as a straight line across the lower quarter of the page.
bool has_motif(const std::string& svg, const std::string& motif) {
    if (motif == "ground") {
        static const std::regex line(R"(M(-?[0-9.]+) ([0-9.]+) L(-?[0-9.]+) ([0-9.]+))");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
            const double x1 = std::stod((*it)[1]), y1 = std::stod((*it)[2]);
            const double x2 = std::stod((*it)[3]), y2 = std::stod((*it)[4]);
            if (y1 == y2 && y1 >= 150 && std::abs(x2 - x1) >= 240) return true;
        }
        return false;
    }
    static const std::map<std::string, std::regex> named = {
        {"sun", std::regex(R"(\bsun\b)", std::regex::icase)},
        {"cloud", std::regex(R"(\bclouds?\b)", std::regex::icase)},
        {"birds", std::regex(R"(\b(birds?|gulls?)\b)", std::regex::icase)}};
    static const std::regex comment(R"(<!--([\s\S]*?)-->)");
    bool first = true;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), comment); it != std::sregex_iterator(); ++it) {
        if (!first && std::regex_search((*it)[1].str(), named.at(motif))) return true;
        first = false;
    }
    return false;
}

// The same sun, cloud, birds or ground line on page after page makes a book
// of one picture: each is on one page in six at most.
TEST(BundledPages, NoMotifOnMoreThanOnePageInSix) {
    const auto pages = drawings();
    ASSERT_FALSE(pages.empty()) << "no drawings in " << PEMBOL_ART_PAGES_DIR;
    for (const std::string motif : {"sun", "cloud", "birds", "ground"}) {
        std::vector<std::string> with;
        for (const auto& [name, svg] : pages)
            if (has_motif(svg, motif)) with.push_back(name);
        std::string list;
        for (const auto& name : with) list += " " + name;
        EXPECT_LE(with.size(), pages.size() / 6) << motif << " on" << list;
    }
}

// The motif count on drawings made here: a comment names the part, the page's
// own description does not count, a ground line lies low and runs across.
TEST(BundledPages, TheMotifCountReadsCommentsAndLines) {
    const std::string page = "<svg><!-- A kite under the sun and clouds -->";
    EXPECT_FALSE(has_motif(page + "</svg>", "sun"));
    EXPECT_TRUE(has_motif(page + "<!-- the sun -->", "sun"));
    EXPECT_FALSE(has_motif(page + "<!-- a sunflower, a ladybird -->", "sun"));
    EXPECT_FALSE(has_motif(page + "<!-- a sunflower, a ladybird -->", "birds"));
    EXPECT_TRUE(has_motif(page + "<!-- gulls -->", "birds"));
    EXPECT_TRUE(has_motif(page + "<!-- a cloud -->", "cloud"));
    EXPECT_TRUE(has_motif(page + R"(<path d="M0 162 L320 162"/>)", "ground"));
    EXPECT_FALSE(has_motif(page + R"(<path d="M0 60 L320 60"/>)", "ground"));
    EXPECT_FALSE(has_motif(page + R"(<path d="M100 180 L200 180"/>)", "ground"));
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
