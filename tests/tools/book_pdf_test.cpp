// The printing library on its own: where a picture goes on the sheet, titles
// of any bytes and length, the PDF written to a file descriptor, and its
// errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "fixtures.h"
#include "support/pdf_pages.h"
#include "printing/book_pdf.h"
#include "support/cases.h"
#include "tool_run.h"

namespace {

using fixtures::Page;
using fixtures::TempDir;
using printing::Paper;

// One sheet size with one picture size. The sides are counted in picture pixels, while everything
// page_layout returns is in points.
struct Shape {
    Paper paper;
    int width, height;
};

class SheetLayout : public ::testing::TestWithParam<Shape> {};

// The picture is as large as the 10 mm margin allows with the title line
// under it, its pixels square, centred between the side margins.
TEST_P(SheetLayout, PictureFillsTheRoomInsideTheMargin) {
    // The layout comes from the paper and the two sides alone, so no PDF is made here and no
    // picture is needed.
    const auto [paper, width, height] = GetParam();
    const auto l = printing::page_layout(paper, width, height);
    const printing::Size sheet = printing::sheet_size(paper);
    // The tolerance e takes up floating-point rounding. It is far below anything a printer could
    // show, so a real shift in the layout still fails.
    constexpr double m = printing::kMarginPt, e = 1e-6;
    // A point is 1/72 inch and an inch is 25.4 mm, so 10 mm come to 720 / 25.4, about 28.35
    // points.
    EXPECT_NEAR(72 * 10 / 25.4, m, e);
    // Both sides are held against the one pixel_pt, and that is what makes the pixels square.
    // Separate scales for width and height would fail one of these two lines.
    EXPECT_NEAR(l.picture.width, width * l.pixel_pt, e);
    EXPECT_NEAR(l.picture.height, height * l.pixel_pt, e);
    // The right side of the comparison is the gap between the picture and the sheet's right edge,
    // so equal gaps mean it is centred.
    EXPECT_NEAR(l.picture.x, sheet.width - l.picture.x - l.picture.width, e);
    EXPECT_GE(l.picture.x, m - e);
    EXPECT_GE(l.picture.y, m - e);
    // The title line lies right under the picture, as wide as it.
    EXPECT_NEAR(l.picture.y + l.picture.height, l.title.y, e);
    EXPECT_NEAR(l.picture.x, l.title.x, e);
    EXPECT_NEAR(l.picture.width, l.title.width, e);
    EXPECT_NEAR(printing::kTitleLinePt, l.title.height, e);
    // The gap under the title line, not under the picture. Picture and title are centred from top
    // to bottom as one block, so this gap has to equal the one above the picture.
    const double bottom = sheet.height - l.title.y - l.title.height;
    EXPECT_GE(bottom, m - e);
    EXPECT_NEAR(l.picture.y, bottom, e);  // centred from top to bottom
    // One way or the other it reaches the margins.
    EXPECT_TRUE(std::abs(l.picture.x - m) < e || std::abs(l.picture.y - m) < e)
        << l.picture.x << " " << l.picture.y;
}

// Wide, tall and square pictures run out of room in different directions. The ends of the range
// are here too: a single pixel has to be enlarged until a margin stops it, and a row of kMaxSide
// pixels has to shrink to the sheet's width.
INSTANTIATE_TEST_SUITE_P(Printing, SheetLayout,
                         ::testing::Values(Shape{Paper::a4, 320, 200}, Shape{Paper::letter, 320, 200},
                                           Shape{Paper::a4, 640, 400}, Shape{Paper::a4, 200, 320},
                                           Shape{Paper::letter, 300, 300}, Shape{Paper::a4, 1, 1},
                                           Shape{Paper::letter, printing::kMaxSide, 1}),
                         [](const auto& info) {
                             // Googletest takes only letters, digits and underscores in these
                             // names, and no two may be alike. The parts are therefore joined
                             // without a separator: A4 with 320 and 200 gives "A4320x200".
                             return std::string(info.param.paper == Paper::a4 ? "A4" : "Letter") +
                                    std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The book writes into `pdf` as it goes, and finish() has to come before the bytes are used: a
// book dropped without it gets no ending, as UnfinishedBookWritesNothingMore checks.
std::vector<std::uint8_t> one_page_pdf(const Page& page, const std::string& title) {
    std::vector<std::uint8_t> pdf;
    printing::Book book(pdf, Paper::a4);
    book.add_page({page.px.data(), page.width, page.height, title});
    book.finish();
    return pdf;
}

// `title` goes into the book as raw bytes and `shown` is what must come back out. They differ
// where bytes are replaced or blanks dropped.
struct Title {
    std::string what, title, shown;  // shown: what pdftotext reads in the title line
};
// Googletest finds this by the argument's type, so it has to stay in the type's namespace.
// Failures then print the case's name instead of the struct's contents.
void PrintTo(const Title& c, std::ostream* os) { *os << c.what; }

class PageTitle : public ::testing::TestWithParam<Title> {};

// Any bytes make a title line that stays in its band under the picture.
TEST_P(PageTitle, IsShownInItsLine) {
    TempDir dir;
    const Page page = fixtures::good_page();
    fixtures::write_bytes(dir / "page.pdf", one_page_pdf(page, GetParam().title));
    EXPECT_EQ(GetParam().shown, support::pdf_text(dir / "page.pdf", 1));
    const auto layout = printing::page_layout(Paper::a4, page.width, page.height);
    // At 72 dpi one raster pixel is one point, the unit of the layout. The last argument is false
    // for the empty title and the one of spaces, which leave no text on the sheet.
    EXPECT_EQ("", support::sheet_mismatch(support::pdf_raster(dir / "page.pdf", 1, 72), layout, page,
                                           !GetParam().shown.empty()));
}

// 167 characters, with single spaces between words and none at the ends. The cover test relies on
// that when it turns line breaks back into spaces.
const std::string kLong = "A very long title that no sheet has room for in one line of letters, not even in the "
                          "smallest letters a title line takes, so it is cut short with dots at the end of it";

// The literals are split after a hex escape because a following "e" or "b" would be read as one
// more hex digit. The byte FF cannot occur in UTF-8, and C3 needs a second byte after it, so each
// comes back as the replacement character EF BF BD. A tab or newline comes back as a space.
INSTANTIATE_TEST_SUITE_P(
    Printing, PageTitle,
    ::testing::Values(Title{"plain", "Cat", "Cat"}, Title{"utf8", "\xC3\x87i\xC3\xA7""ek", "\xC3\x87i\xC3\xA7""ek"},
                      Title{"bytes that are no utf8", "a\xFF" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
                      Title{"control characters", "one\ttwo\nthree", "one two three"},
                      Title{"empty", "", ""}, Title{"spaces", "   ", ""}),
    support::named_by_what);

TEST(Printing, TooLongATitleIsCutShortWithDots) {
    TempDir dir;
    const Page page = fixtures::good_page();
    // Three copies make 501 characters, well past what one line holds.
    fixtures::write_bytes(dir / "page.pdf", one_page_pdf(page, kLong + kLong + kLong));
    const std::string shown = support::pdf_text(dir / "page.pdf", 1);
    // With a start position of 0, rfind can match only at the front, so this asks whether the text
    // begins with these words.
    EXPECT_EQ(0u, shown.rfind("A very long title", 0)) << shown;
    EXPECT_EQ("...", shown.substr(shown.size() - 3)) << shown;
    // The dots add to the length, so only a shorter result proves that words were really dropped.
    EXPECT_LT(shown.size(), kLong.size() * 3);
    const auto layout = printing::page_layout(Paper::a4, page.width, page.height);
    EXPECT_EQ("", support::sheet_mismatch(support::pdf_raster(dir / "page.pdf", 1, 72), layout, page, true));
}

// A long cover title is broken into lines between its words: all of it is
// there, in order, and inside the margin.
TEST(Printing, LongCoverTitleBreaksIntoLinesInsideTheMargin) {
    TempDir dir;
    std::vector<std::uint8_t> pdf;
    {
        printing::Book book(pdf, Paper::letter);
        book.add_cover(kLong);
        const Page page = fixtures::good_page();
        // This page becomes sheet 2. The checks below read sheet 1, the cover.
        book.add_page({page.px.data(), page.width, page.height, "Page"});
        book.finish();
    }
    fixtures::write_bytes(dir / "book.pdf", pdf);
    std::string text = support::pdf_text(dir / "book.pdf", 1);
    // At least one line break must be there, or the title was never broken and the comparison
    // below would prove nothing about it.
    EXPECT_NE(std::string::npos, text.find('\n')) << text;
    // Each break stands where a space was. Putting the spaces back must give the title exactly, so
    // a lost, split or misplaced word shows up.
    for (char& c : text)
        if (c == '\n') c = ' ';
    EXPECT_EQ(kLong, text);
    const auto raster = support::pdf_raster(dir / "book.pdf", 1, 72);
    // At 72 dpi the margin of 28.35 points is cut to 28 pixels, less one for smoothed edges, which
    // leaves a band of 27 pixels that must stay free of ink.
    const int margin = static_cast<int>(printing::kMarginPt) - 1;
    int ink = 0, stray = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            // Three bytes a pixel, of which only the red one is read. Below 128 counts as ink, so
            // the pale rim of a smoothed letter does not.
            const bool dark = raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3] < 128;
            const bool in_margin = x < margin || y < margin || x >= raster.width - margin || y >= raster.height - margin;
            if (dark && in_margin) ++stray;
            else if (dark) ++ink;
        }
    // Without this a blank cover would pass the margin check.
    EXPECT_GT(ink, 0);
    EXPECT_EQ(0, stray);
}

// The desktop prints the picture rows as the screen shows them, 640 x 400:
// the same sheet as the page's own 320 x 200.
TEST(Printing, DoubledPictureGivesTheSameSheet) {
    TempDir dir;
    const Page page = fixtures::three_boxes(4, 14);
    Page doubled(640, 400);
    // Scale 2 turns each pixel of the 320 x 200 page into a 2 x 2 block, which fills the 640 x 400
    // one exactly.
    doubled.paste(page, 0, 0, 2);
    fixtures::write_bytes(dir / "page.pdf", one_page_pdf(doubled, "Boxes"));
    // The layout is worked out from the small page on purpose: the doubled picture has to land on
    // the same spot at the same size.
    const auto layout = printing::page_layout(Paper::a4, page.width, page.height);
    EXPECT_EQ("", support::sheet_mismatch(support::pdf_raster(dir / "page.pdf", 1, 100), layout, page, true));
}

TEST(Printing, WritesToAFileDescriptor) {
    TempDir dir;
    const int fd = ::open((dir / "book.pdf").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
        // The book borrows the descriptor. It is gone at the end of this block, and close() below
        // must still return 0, which it would not if the book had closed the descriptor itself.
        printing::Book book(fd, Paper::letter);
        const Page page = fixtures::good_page();
        book.add_cover("Cover");
        book.add_page({page.px.data(), page.width, page.height, "Page"});
        // The cover counts as a sheet.
        EXPECT_EQ(2, book.sheets());
        book.finish();
    }
    EXPECT_EQ(0, ::close(fd));
    const auto sizes = support::pdf_page_sizes(dir / "book.pdf");
    ASSERT_EQ(2u, sizes.size());
    // The long side of letter paper, 11 inches of 72 points, is the width here: the sheets lie on
    // their side. Index 1 is the page after the cover.
    EXPECT_EQ(792, sizes[1].width);
    EXPECT_EQ("Page", support::pdf_text(dir / "book.pdf", 2));
    // A print queue names the job after the cover.
    EXPECT_NE(std::string::npos, fixtures::run_program({"pdfinfo", dir / "book.pdf"}).out.find("Title:           Cover\n"));
}

TEST(Printing, WriteErrorsAreReported) {
    // On Linux each write to /dev/full fails with "no space left", which gives a full disk without
    // filling one.
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    // Stays empty if nothing is thrown, and then the comparison at the end fails.
    std::string message;
    try {
        // Making the book is inside the try as well, so it does not matter which of the calls is
        // the first to write.
        printing::Book book(fd, Paper::a4);
        const Page page = fixtures::good_page();
        book.add_page({page.px.data(), page.width, page.height, "Page"});
        book.finish();
    } catch (const printing::Error& e) {
        message = e.what();
    }
    ::close(fd);
    EXPECT_EQ("cannot write: No space left on device", message);
}

TEST(Printing, UnfinishedBookWritesNothingMore) {
    std::vector<std::uint8_t> pdf;
    std::size_t before = 0;
    {
        printing::Book book(pdf, Paper::a4);
        const Page page = fixtures::good_page();
        book.add_page({page.px.data(), page.width, page.height, "Page"});
        // Measured while the book is still alive. Its destructor runs at the closing brace and
        // must add nothing, so a book abandoned halfway is not given an ending.
        before = pdf.size();
    }
    EXPECT_EQ(before, pdf.size());
}

// `call` is handed a new, empty book and does everything up to and including the refused step.
struct Misuse {
    std::string what;
    std::function<void(printing::Book&)> call;
};
void PrintTo(const Misuse& c, std::ostream* os) { *os << c.what; }

class BookMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(BookMisuse, IsRefused) {
    std::vector<std::uint8_t> pdf;
    printing::Book book(pdf, Paper::a4);
    // Wrong use throws std::invalid_argument, while a failed write throws printing::Error, so a
    // caller can tell the two apart.
    EXPECT_THROW(GetParam().call(book), std::invalid_argument);
}

// One byte for each of 64,000 pixels. It sits at namespace scope so that the lambdas below can use
// it without capturing it.
const std::vector<std::uint8_t> kPixels(320 * 200, 15);

// The page cases each break one rule and keep the other arguments plausible. "Too tall" goes one
// past kMaxSide, a length that SheetLayout accepts as a width.
INSTANTIATE_TEST_SUITE_P(
    Printing, BookMisuse,
    ::testing::Values(Misuse{"no pixels", [](printing::Book& b) { b.add_page({nullptr, 320, 200, ""}); }},
                      Misuse{"no width", [](printing::Book& b) { b.add_page({kPixels.data(), 0, 200, ""}); }},
                      Misuse{"too tall",
                             [](printing::Book& b) { b.add_page({kPixels.data(), 1, printing::kMaxSide + 1, ""}); }},
                      Misuse{"finished without sheets", [](printing::Book& b) { b.finish(); }},
                      Misuse{"a page after the end",
                             [](printing::Book& b) {
                                 // The first page and finish() make a complete book; the page
                                 // after them is the one to be refused.
                                 b.add_page({kPixels.data(), 320, 200, ""});
                                 b.finish();
                                 b.add_page({kPixels.data(), 320, 200, ""});
                             }}),
    support::named_by_what);

}  // namespace
