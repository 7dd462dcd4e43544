// pembol-sdf book: pages into a PDF colouring book, each sheet read back with
// poppler and held against the page as decode shows it; the paper sizes, the
// cover, the titles, and what a bad page or command line leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "support/cases.h"
#include "support/pdf_pages.h"
#include "tool_run.h"

namespace {

using fixtures::Page;
using fixtures::TempDir;
using fixtures::tool;

// A coloured page: fills beside the outlines, two colours side by side with
// no line between them, and a patch of single pixels in alternate colours.
Page coloured_page() {
    Page p = fixtures::good_page();
    p.fill(102, 62, 218, 168, 9);  // the wall light blue
    p.outline(140, 110, 170, 170, 0, 2);
    p.fill(142, 112, 168, 168, 6);  // a brown door
    p.outline(180, 80, 205, 100, 0, 2);
    p.fill(182, 82, 203, 98, 14);  // a yellow window
    p.fill(10, 10, 60, 40, 4);     // red beside blue
    p.fill(61, 10, 90, 40, 1);
    for (int y = 150; y < 170; ++y)
        for (int x = 10; x < 30; ++x) p.at(x, y) = (x + y) % 2 ? 2 : 13;
    return p;
}

struct BookPage {
    std::string file, title;  // the title in the header
    Page page;
    std::string shown_title;  // what the sheet's title line says
};

std::vector<BookPage> three_pages() {
    return {{"house.sdf", "House", fixtures::good_page(), "House"},
            // A page without a description is titled with its file name.
            {"boxes.sdf", "", fixtures::three_boxes(4, 14), "boxes"},
            {"coloured.sdf", "Colouring done", coloured_page(), "Colouring done"}};
}

// Writes the pages into `dir`; returns their paths.
std::vector<std::string> write_pages(const TempDir& dir, const std::vector<BookPage>& pages) {
    std::vector<std::string> paths;
    for (const auto& p : pages) {
        paths.push_back(dir / p.file);
        fixtures::write_bytes(paths.back(), sdfformat::encode_picture(p.page.px, p.title));
    }
    return paths;
}

// The PDF's own title, as pdfinfo reads it.
std::string pdf_title(const std::string& pdf) {
    const std::string info = fixtures::run_program({"pdfinfo", pdf}).out;
    const std::string key = "Title:";
    const std::size_t at = info.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = info.find_first_not_of(' ', at + key.size());
    return info.substr(from, info.find('\n', from) - from);
}

// The page as the program shows it, from the tool's decode.
Page decoded(const std::string& sdf, const TempDir& dir) {
    const std::string png = dir / "decoded.png";
    EXPECT_EQ(0, tool({"decode", "--force", sdf, png}).code);
    Page p;
    p.px = fixtures::read_indexed_png(png, p.width, p.height);
    return p;
}

// The tool's book of `paths` into dir/book.pdf, with `options` before it.
fixtures::ToolRun make_book(const TempDir& dir, const std::vector<std::string>& options,
                           const std::vector<std::string>& paths) {
    std::vector<std::string> args = {"book"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir / "book.pdf");
    args.insert(args.end(), paths.begin(), paths.end());
    return tool(args);
}

struct BookCase {
    std::string what;
    std::vector<std::string> options;
    printing::Paper paper;
    std::string cover;  // the cover's text, empty for none
};
void PrintTo(const BookCase& c, std::ostream* os) { *os << c.what; }

class Book : public ::testing::TestWithParam<BookCase> {};

TEST_P(Book, HasOneSheetAPageEachShowingItAsTheProgramDoes) {
    const BookCase& c = GetParam();
    TempDir dir;
    const auto pages = three_pages();
    const auto paths = write_pages(dir, pages);
    const auto r = make_book(dir, c.options, paths);
    ASSERT_EQ(0, r.code) << r.err;
    EXPECT_EQ("", r.out + r.err);

    const int first = c.cover.empty() ? 1 : 2;
    const auto sizes = support::pdf_page_sizes(dir / "book.pdf");
    ASSERT_EQ(static_cast<std::size_t>(first - 1 + 3), sizes.size());
    const printing::Size sheet = printing::sheet_size(c.paper);
    for (const auto& s : sizes) {
        EXPECT_NEAR(sheet.width, s.width, 0.01);
        EXPECT_NEAR(sheet.height, s.height, 0.01);
    }
    if (!c.cover.empty()) {
        EXPECT_EQ(c.cover, support::pdf_text(dir / "book.pdf", 1));
    }
    // The PDF is named after the book, never after its first page.
    EXPECT_EQ(c.cover.empty() ? "pembol colouring book" : c.cover, pdf_title(dir / "book.pdf"));
    for (std::size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(pages[k].file);
        const int sheet_number = first + static_cast<int>(k);
        EXPECT_EQ(pages[k].shown_title, support::pdf_text(dir / "book.pdf", sheet_number));
        const Page want = decoded(paths[k], dir);
        const auto layout = printing::page_layout(c.paper, want.width, want.height);
        EXPECT_EQ("", support::sheet_mismatch(support::pdf_raster(dir / "book.pdf", sheet_number, 100), layout, want,
                                               true));
    }
    // Nothing but the book is left beside the pages.
    EXPECT_EQ((std::vector<std::string>{"book.pdf", "boxes.sdf", "coloured.sdf", "decoded.png", "house.sdf"}),
              dir.entries());
}

INSTANTIATE_TEST_SUITE_P(
    Tool, Book,
    ::testing::Values(BookCase{"a4", {}, printing::Paper::a4, ""},
                      BookCase{"a4 with a cover", {"--title", "Our class book"}, printing::Paper::a4, "Our class book"},
                      BookCase{"letter", {"--paper", "letter"}, printing::Paper::letter, ""},
                      BookCase{"letter with a cover", {"--paper=LETTER", "--title=Spring"}, printing::Paper::letter,
                               "Spring"}),
    support::named_by_what);

// A level's book: only the pages whose descriptions begin with its ages, in
// the order of their titles, none of them showing the level; the PDF named
// after the book and the level unless a title is given.
struct LevelCase {
    std::string what;
    std::vector<std::string> options;
    std::vector<std::string> shown;  // the sheets' titles, in order, after any cover
    std::string pdf_title;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.what; }

class LevelBook : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelBook, HoldsThatLevelsPagesByTitle) {
    const LevelCase& c = GetParam();
    TempDir dir;
    const std::vector<BookPage> pages = {
        {"zoo.sdf", "6-8 Zoo", fixtures::good_page(), ""},
        {"cat.sdf", "3-5 cat with yarn", fixtures::three_boxes(4, 14), ""},
        {"plain.sdf", "Apple tree", fixtures::good_page(), ""},
        {"apple.sdf", "3-5 Apple", coloured_page(), ""},
        {"barn.sdf", "6-8 Barn", fixtures::three_boxes(2, 12), ""},
        {"only.sdf", "3-5 ", fixtures::good_page(), ""},
    };
    const auto paths = write_pages(dir, pages);
    const auto r = make_book(dir, c.options, paths);
    ASSERT_EQ(0, r.code) << r.err;
    const bool cover = std::find(c.options.begin(), c.options.end(), "--title") != c.options.end();
    const int first = cover ? 2 : 1;
    ASSERT_EQ(c.shown.size() + (cover ? 1 : 0), support::pdf_page_sizes(dir / "book.pdf").size());
    for (std::size_t k = 0; k < c.shown.size(); ++k)
        EXPECT_EQ(c.shown[k], support::pdf_text(dir / "book.pdf", first + static_cast<int>(k))) << k;
    EXPECT_EQ(c.pdf_title, pdf_title(dir / "book.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, LevelBook,
    ::testing::Values(LevelCase{"the younger level", {"--level", "3-5"}, {"Apple", "cat with yarn", "only"},
                                "pembol colouring book, ages 3-5"},
                      LevelCase{"the older level", {"--level=6-8"}, {"Barn", "Zoo"}, "pembol colouring book, ages 6-8"},
                      LevelCase{"a level with a title", {"--level", "6-8", "--title", "Class 2"}, {"Barn", "Zoo"},
                                "Class 2"},
                      // Without a level the pages keep the order given.
                      LevelCase{"every page",
                                {},
                                {"Zoo", "cat with yarn", "Apple tree", "Apple", "Barn", "only"},
                                "pembol colouring book"}),
    support::named_by_what);

// The pixels stay sharp whatever the printer's resolution: from a coarse one,
// where a picture pixel is under three printer pixels, to a fine one.
TEST(Book, PixelsAreSharpAtEveryResolution) {
    TempDir dir;
    const auto pages = three_pages();
    const auto paths = write_pages(dir, {pages[2]});
    ASSERT_EQ(0, tool({"book", dir / "book.pdf", paths[0]}).code);
    const Page want = decoded(paths[0], dir);
    const auto layout = printing::page_layout(printing::Paper::a4, want.width, want.height);
    for (int dpi : {72, 150, 300}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        EXPECT_EQ("", support::sheet_mismatch(support::pdf_raster(dir / "book.pdf", 1, dpi), layout, want, true));
    }
}

struct BadPage {
    std::string what;
    std::function<void(const std::string& path)> make;  // nothing made: no such file
};
void PrintTo(const BadPage& c, std::ostream* os) { *os << c.what; }

class BookBadPage : public ::testing::TestWithParam<BadPage> {};

// A bad page fails the book with the message decode gives for it; no book is
// written, and a book that was there before stays as it was.
TEST_P(BookBadPage, FailsWithTheToolsMessageAndWritesNothing) {
    TempDir dir;
    const auto good = write_pages(dir, {three_pages()[0]});
    const std::string bad = dir / "bad.sdf";
    if (GetParam().make) GetParam().make(bad);
    const auto decode = tool({"decode", bad, dir / "bad.png"});
    ASSERT_EQ(1, decode.code);
    const auto entries = dir.entries();

    auto r = tool({"book", dir / "book.pdf", good[0], bad, good[0]});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(decode.err, r.err);
    EXPECT_EQ(entries, dir.entries());  // no book, no temporary file

    fixtures::write_text(dir / "book.pdf", "last year's book");
    r = tool({"book", "--title", "Cover", dir / "book.pdf", good[0], bad});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(decode.err, r.err);
    EXPECT_EQ("last year's book", fixtures::read_file(dir / "book.pdf"));
    EXPECT_EQ(entries.size() + 1, dir.entries().size());
}

INSTANTIATE_TEST_SUITE_P(
    Tool, BookBadPage,
    ::testing::Values(BadPage{"no such file", nullptr},
                      BadPage{"a text file", [](const std::string& p) { fixtures::write_text(p, "not a picture\n"); }},
                      BadPage{"cut short",
                              [](const std::string& p) {
                                  auto bytes = sdfformat::encode_picture(fixtures::good_page().px, "Cut");
                                  bytes.resize(bytes.size() / 2);
                                  fixtures::write_bytes(p, bytes);
                              }},
                      BadPage{"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }}),
    support::named_by_what);

struct WrongLine {
    std::string what;
    std::vector<std::string> args;  // "@" is the folder
    std::string message;            // a part of the error line
};
void PrintTo(const WrongLine& c, std::ostream* os) { *os << c.what; }

class BookCommandLine : public ::testing::TestWithParam<WrongLine> {};

TEST_P(BookCommandLine, IsRefusedAndWritesNothing) {
    TempDir dir;
    write_pages(dir, {three_pages()[0]});
    fixtures::write_text(dir / "old.pdf", "kept");
    const auto entries = dir.entries();
    std::vector<std::string> args;
    for (const auto& a : GetParam().args) args.push_back(fixtures::at(a, dir));
    const auto r = tool(args);
    EXPECT_NE(0, r.code);
    EXPECT_NE(std::string::npos, r.err.find(GetParam().message)) << r.err;
    EXPECT_EQ(1, fixtures::lines(r.err)) << r.err;
    EXPECT_EQ(entries, dir.entries());
    EXPECT_EQ("kept", fixtures::read_file(dir / "old.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Tool, BookCommandLine,
    ::testing::Values(
        WrongLine{"no pages", {"book", "@/new.pdf"}, "book needs OUT.pdf and at least one PAGE.sdf"},
        WrongLine{"the book forgotten", {"book", "@/house.sdf", "@/house.sdf"}, "does not end in .pdf"},
        WrongLine{"an unknown paper", {"book", "--paper", "a5", "@/new.pdf", "@/house.sdf"},
                  "--paper takes a4 or letter, not 'a5'"},
        WrongLine{"no paper size", {"book", "@/new.pdf", "@/house.sdf", "--paper"}, "--paper needs a paper size"},
        WrongLine{"the book is a page", {"book", "@/old.pdf", "@/house.sdf", "@/old.pdf"},
                  "is the same file as the input"},
        WrongLine{"a level that is no ages", {"book", "--level", "big", "@/new.pdf", "@/house.sdf"},
                  "--level takes the ages of a level, such as 3-5 or 6-8, not 'big'"},
        WrongLine{"no level given", {"book", "@/new.pdf", "@/house.sdf", "--level"}, "--level needs the ages"},
        WrongLine{"no page of the level", {"book", "--level", "6-8", "@/new.pdf", "@/house.sdf"},
                  "none of the pages given is for ages 6-8"}),
    support::named_by_what);

}  // namespace
