// Picture files: opening, the page decoder and the renderer at every zoom ratio.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dos/frame.h"
#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "program/SDFAC.h"
#include "dos/graphics.h"
#include "harness.h"
#include "dos/dosfile.h"
#include "support/cases.h"

namespace {

using test::PictureFile;

// A picture where every pixel's colour tells its position (never black).
std::uint8_t pattern_colour(int px, int py) { return static_cast<std::uint8_t>(1 + (px * 7 + py * 3) % 15); }

std::vector<std::uint8_t> pattern_pixels(int width = 320, int height = 200) {
    support::Image pattern(width, height);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) pattern.at(xx, yy) = pattern_colour(xx, yy);
    return pattern.px;
}

class PictureTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start_graphics();
    }
    void open_pattern() {
        PictureFile::of_pixels(pattern_pixels()).write(path("p.sdf"));
        dosyaac("p.sdf");
    }
    // What the renderer must show for a source rectangle at zoom step s and block size b:
    // sampled straight from the pattern, not by the renderer's page walk, on purpose.
    static std::vector<std::uint8_t> expected_render(int l, int t, int r, int btm, int s, int b, int& w, int& h) {
        int cols = (r - l) / s, rows = (btm - t) / s;
        w = cols * b;
        h = rows * b;
        std::vector<std::uint8_t> e(static_cast<std::size_t>(w) * h);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) e[yy * w + xx] = pattern_colour(l + (xx / b) * s, t + (yy / b) * s);
        return e;
    }
    void decode_page(int page) {
        pembol::kat = static_cast<std::int16_t>(page);
        sdfac();
    }
};

// A zoom ratio (orank), the source step it samples with, and the size of the
// block each sampled pixel becomes.
struct Zoom {
    int orank, step, block;
};

void PrintTo(const Zoom& z, std::ostream* os) { *os << "orank " << z.orank; }

class PictureZoomTest : public PictureTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(PictureZoomTest, DrawsTheSampledPixelsAsBlocks) {
    const Zoom& c = GetParam();
    open_pattern();
    parcaciz(8, 4, 72, 44, 10, 20, c.orank);
    int w, h;
    auto expected = expected_render(8, 4, 72, 44, c.step, c.block, w, h);
    EXPECT_TRUE(test::screen_matches("zoom", 10, 20, expected, w, h));
    // Nothing beyond the rectangle it should cover.
    EXPECT_EQ(test::count_not(0, 0, 639, 479, BLACK), w * h);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PictureZoomTest,
                         ::testing::Values(Zoom{1, 4, 1}, Zoom{2, 2, 1}, Zoom{3, 1, 1}, Zoom{4, 1, 1}, Zoom{7, 1, 1},
                                           Zoom{8, 1, 2}, Zoom{11, 1, 2}, Zoom{12, 1, 3}, Zoom{15, 1, 3},
                                           Zoom{16, 1, 4}, Zoom{19, 1, 4}, Zoom{20, 1, 5}, Zoom{24, 1, 6}),
                         [](const auto& info) { return "Orank" + std::to_string(info.param.orank); });

// One of the program's four rectangles: source, screen position and ratio,
// and the size it must cover on the screen.
struct Place {
    const char* what;
    int l, t, r, b, sx, sy, orank, w, h;
};

void PrintTo(const Place& c, std::ostream* os) { *os << c.what; }

class PictureRectangleTest : public PictureTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PictureRectangleTest, LandsWhereTheScreensExpectIt) {
    const Place& c = GetParam();
    open_pattern();
    parcaciz(c.l, c.t, c.r, c.b, c.sx, c.sy, c.orank);
    int block = c.orank > 4 ? c.orank / 4 : 1;
    int w, h;
    auto expected = expected_render(c.l, c.t, c.r, c.b, 1, block, w, h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    EXPECT_TRUE(test::screen_matches(c.what, c.sx, c.sy, expected, w, h));
    EXPECT_EQ(test::count_not(0, 0, 639, 479, BLACK), w * h);
}

INSTANTIATE_TEST_SUITE_P(TheProgramsFour, PictureRectangleTest,
                         ::testing::Values(Place{"picture", 0, 0, 320, 200, 0, 0, 8, 640, 400},
                                           Place{"preview", 0, 0, 320, 200, 2, 23, 4, 320, 200},
                                           Place{"panel", 0, 100, 70, 150, 0, 220, 16, 280, 200},
                                           Place{"button", 75, 100, 132, 122, 290, 400, 8, 114, 44}),
                         support::named_by_what);

// A walk over the decoder's pages (100 rows of the 320-pixel pattern each):
// the rectangle, its ratio, the source step and block size it draws with,
// the screen size it covers, and the page the walk leaves in kat (-1: not
// looked at).
struct PageWalk {
    const char* what;
    int l, t, r, b, orank, step, block, w, h, kat;
};

void PrintTo(const PageWalk& c, std::ostream* os) { *os << c.what; }

class PicturePageTest : public PictureTest, public ::testing::WithParamInterface<PageWalk> {};

TEST_P(PicturePageTest, DrawsFromThePagesTheRectangleCovers) {
    const PageWalk& c = GetParam();
    open_pattern();
    parcaciz(c.l, c.t, c.r, c.b, 0, 0, c.orank);
    int w, h;
    auto expected = expected_render(c.l, c.t, c.r, c.b, c.step, c.block, w, h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    EXPECT_TRUE(test::screen_matches(c.what, 0, 0, expected, w, h));
    EXPECT_EQ(test::count_not(0, 0, 639, 479, BLACK), w * h);
    if (c.kat >= 0) {
        EXPECT_EQ(pembol::kat, c.kat);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, PicturePageTest,
    ::testing::Values(PageWalk{"HalfSizeWalkCrossesIntoPageOneAtRowHundred", 0, 0, 320, 200, 2, 2, 1, 160, 100, -1},
                      // One sweep, over page 1 only.
                      PageWalk{"RectangleStartingInPageOneDrawsOnlyFromIt", 0, 100, 320, 200, 4, 1, 1, 320, 100, 2}),
    support::named_by_what);

TEST_F(PictureTest, EmptyRectangleDrawsAndDecodesNothing) {
    open_pattern();
    std::memset(pembol::per.ak, 0xEE, sizeof pembol::per.ak);
    parcaciz(0, 50, 320, 50, 0, 0, 8);
    parcaciz(0, 60, 320, 40, 0, 0, 8);
    EXPECT_EQ(test::count_not(0, 0, 639, 479, BLACK), 0);
    EXPECT_EQ(pembol::per.ak[0], 0xEE);
    EXPECT_EQ(pembol::per.ak[pembol::page_size - 1], 0xEE);
}

TEST_F(PictureTest, ZeroWidthRectangleDrawsOneBlockPerRow) {
    open_pattern();
    parcaciz(5, 0, 5, 3, 0, 0, 8);
    EXPECT_EQ(test::count_not(0, 0, 639, 479, BLACK), 3 * 4);
    EXPECT_EQ(getpixel(0, 0), pattern_colour(5, 0));
    // The row-end advance steps a whole row from one past the drawn pixel, so
    // each row of a zero-width walk lands one column further right.
    EXPECT_EQ(getpixel(1, 5), pattern_colour(7, 2));
}

TEST_F(PictureTest, RunBytesOfLengthZeroAndFifteen) {
    PictureFile f;
    // Filled first, then overwritten: resize() after a short list trips GCC 12's
    // false -Warray-bounds alarm in Release builds (GCC bug 107852).
    f.data.assign(5000, 0xF1);
    const std::uint8_t first[] = {0x00, 0xF3, 0x00, 0x15, 0x27};
    std::copy(std::begin(first), std::end(first), f.data.begin());
    f.write(path("runs.sdf"));
    dosyaac("runs.sdf");
    decode_page(0);
    for (int n = 0; n < 15; ++n) EXPECT_EQ(pembol::per.ak[n], 3) << n;
    EXPECT_EQ(pembol::per.ak[15], 5);
    EXPECT_EQ(pembol::per.ak[16], 7);
    EXPECT_EQ(pembol::per.ak[17], 7);
    EXPECT_EQ(pembol::per.ak[18], 1);
}

TEST_F(PictureTest, RunStraddlingThePageEndGoesOnInTheNextPage) {
    // 31996 pixels of colour 1, then one run of ten pixels of colour 5, then colour 2.
    PictureFile f;
    for (int n = 0; n < 2133; ++n) f.data.push_back(0xF1);  // 31995 pixels
    f.data.push_back(0x11);
    f.data.push_back(0xA5);
    for (int n = 0; n < 3000; ++n) f.data.push_back(0xF2);
    f.write(path("straddle.sdf"));
    dosyaac("straddle.sdf");
    decode_page(0);
    EXPECT_EQ(pembol::per.ak[31995], 1);
    for (int n = 31996; n < 32000; ++n) EXPECT_EQ(pembol::per.ak[n], 5) << n;
    decode_page(1);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(pembol::per.ak[n], 5) << n;
    EXPECT_EQ(pembol::per.ak[6], 2);
}

TEST_F(PictureTest, DataStartOtherThanTheHeaderEndIsHonoured) {
    auto plain = PictureFile::of_pixels(pattern_pixels());
    auto moved = plain;
    moved.between.assign(50, 0xFF);
    moved.databas = 152;
    moved.write(path("moved.sdf"));
    dosyaac("moved.sdf");
    parcaciz(0, 0, 320, 200, 0, 0, 4);
    int w, h;
    auto expected = expected_render(0, 0, 320, 200, 1, 1, w, h);
    EXPECT_TRUE(test::screen_matches("databas", 0, 0, expected, w, h));
}

TEST_F(PictureTest, ColourTableChangesNothing) {
    auto plain = PictureFile::of_pixels(pattern_pixels());
    auto painted = plain;
    for (int n = 0; n < 48; ++n) painted.anarenk[n] = static_cast<std::uint8_t>(n * 5 + 1);
    plain.write(path("plain.sdf"));
    painted.write(path("painted.sdf"));
    dosyaac("plain.sdf");
    parcaciz(0, 0, 320, 200, 0, 0, 8);
    std::vector<std::uint8_t> first(platform::frame(), platform::frame() + 640 * 480);
    clearviewport();
    dosyaac("painted.sdf");
    parcaciz(0, 0, 320, 200, 0, 0, 8);
    EXPECT_TRUE(test::screen_matches("anarenk", 0, 0, first, 640, 480));
}

TEST_F(PictureTest, ShortHeaderKeepsTheFieldsBeyondTheFileEnd) {
    PictureFile cut;
    cut.xlong = 100;
    cut.databas = 999;
    cut.header_bytes = 30;  // ends after renkbit: databas and the rest are missing
    cut.write(path("cut.sdf"));

    dosyaac("cut.sdf");  // before any other header: the missing fields stay zero
    EXPECT_EQ(+pembol::sdfinfo.xlong, 100);
    EXPECT_EQ(+pembol::sdfinfo.databas, 0);

    PictureFile full;
    full.databas = 102;
    full.xlong = 320;
    full.anarenk[47] = 9;
    full.data = {0xF1};
    full.write(path("full.sdf"));
    dosyaac("full.sdf");
    dosyaac("cut.sdf");
    EXPECT_EQ(+pembol::sdfinfo.xlong, 100);
    EXPECT_EQ(+pembol::sdfinfo.databas, 102);
    EXPECT_EQ(+pembol::sdfinfo.anarenk[47], 9);
}

// Run bytes that can never fill page 1, and where they start; how many pixels
// of colour 1 page 0 gets before they run out.
struct Exhausted {
    const char* what;
    std::vector<std::uint8_t> data;
    std::int32_t databas;
    int page0_pixels = 0;
};

void PrintTo(const Exhausted& c, std::ostream* os) { *os << c.what; }

// A first block of ten thousand one-pixel runs of colour 1, then a block of
// runs of length zero: the file is used up while page 0 is being decoded.
std::vector<std::uint8_t> one_block_of_pixels() {
    // Made at its full size: growing it trips GCC 12's false -Warray-bounds
    // alarm in Release builds (GCC bug 107852).
    std::vector<std::uint8_t> data(2 * pembol::read_size, 0x01);
    std::fill_n(data.begin(), pembol::read_size, std::uint8_t{0x11});
    return data;
}

class PictureExhaustedTest : public PictureTest, public ::testing::WithParamInterface<Exhausted> {};

TEST_P(PictureExhaustedTest, DataThatNeverFillAPageEndInABlackPage) {
    const Exhausted& c = GetParam();  // the read buffer starts out all zero
    PictureFile f;
    f.data = c.data;
    f.databas = c.databas;
    f.write(path("empty.sdf"));
    dosyaac("empty.sdf");
    std::memset(pembol::per.ak, 0xEE, sizeof pembol::per.ak);
    decode_page(1);
    EXPECT_EQ(std::count(std::begin(pembol::per.ak), std::end(pembol::per.ak), 0), pembol::page_size) << "page 1 is not all black";

    // The picture shows what page 0 got, then black; nothing below it changes.
    setfillstyle(SOLID_FILL, WHITE);
    floodfill(0, 0, 99);
    parcaciz(0, 0, 320, 200, 0, 0, 8);
    support::Image picture = support::page(BLACK);
    std::fill_n(picture.px.begin(), c.page0_pixels, std::uint8_t{1});
    support::Image expected(640, 400, BLACK);
    expected.paste(picture, 0, 0, 2);
    EXPECT_TRUE(test::screen_matches("exhausted", expected));
    EXPECT_EQ(test::count_not(0, 400, 639, 479, WHITE), 0) << "drawn beyond the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureExhaustedTest,
    ::testing::Values(Exhausted{"ends at the data start", {}, 102},
                      Exhausted{"data start past the end", {0xF1, 0xF2}, 5000},
                      Exhausted{"negative data start", {}, -40},
                      Exhausted{"only zero-length runs", std::vector<std::uint8_t>(25000, 0x07), 102},
                      Exhausted{"used up within page 0", one_block_of_pixels(), 102, pembol::read_size}),
    support::named_by_what);

TEST_F(PictureTest, ShortDataAreDecodedAgainFromWhatTheBufferHolds) {
    // 1000 run bytes make 15000 pixels; the decoder then wraps over the same
    // bytes in its buffer, so the page repeats its start.
    PictureFile f;
    for (int n = 0; n < 1000; ++n) f.data.push_back(static_cast<std::uint8_t>(0xF0 | (1 + n % 15)));
    f.write(path("short.sdf"));
    dosyaac("short.sdf");
    decode_page(0);
    for (int n = 0; n < 15000; n += 97) EXPECT_EQ(pembol::per.ak[n + 15000], pembol::per.ak[n]) << n;
    EXPECT_EQ(pembol::per.ak[0], 1);
}

class PictureRowLengthTest : public PictureTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(PictureRowLengthTest, OutsideTheFormatReadsNothingOutsideThePage) {
    auto f = PictureFile::of_pixels(pattern_pixels());
    f.xlong = GetParam();
    f.write(path("wide.sdf"));
    dosyaac("wide.sdf");
    parcaciz(0, 0, 320, 20, 0, 0, 8);
    // The first row is drawn from the page's first pixels whatever the width.
    EXPECT_EQ(getpixel(0, 0), pattern_colour(0, 0));
    EXPECT_EQ(getpixel(638, 1), pattern_colour(319, 0));
    // Nothing below the rectangle (20 rows at double size).
    EXPECT_EQ(test::count_not(0, 40, 639, 479, BLACK), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, PictureRowLengthTest, ::testing::Values(-320, 40000, 0x7FFF),
                         [](const auto& info) {
                             return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param);
                         });

TEST_F(PictureTest, OpeningClosesThePreviousFileAndReadOnlyFilesOpen) {
    open_pattern();
    dosyaac("p.sdf");
    EXPECT_EQ(platform::dos_open_stream_count(), 1);
    ASSERT_EQ(chmod(path("p.sdf").c_str(), 0444), 0);
    dosyaac("p.sdf");
    EXPECT_EQ(platform::dos_open_stream_count(), 1);
    EXPECT_EQ(+pembol::sdfinfo.xlong, 320);
}

TEST_F(PictureTest, MissingPictureShowsTheMessageWaitsForAKeyAndEndsWith255) {
    screen().key(0x1C, '\r');
    testing::internal::CaptureStdout();
    int code = run([] { dosyaac("nothere.sdf"); });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 255);
    EXPECT_EQ(out, "DOSYA ACILAMADI!!!");
    EXPECT_EQ(screen().events_left(), 0u);  // the key was taken
    EXPECT_FALSE(platform::graphics_on());
    // The message was on the graphics screen at the top left, in white.
    EXPECT_GT(18 * 8 * 8 - test::count_not(0, 0, 18 * 8 - 1, 7, WHITE), 20);
}

}  // namespace

namespace {

// Arbitrary bytes as a picture file, one after another (each file finds the
// buffers as the one before left them): every one opens, decodes and draws at
// the program's four rectangles, inside them only, without reading outside a
// buffer, and ends.
TEST_F(PictureTest, ArbitraryFilesDecodeAndDrawWithoutHarm) {
    std::uint32_t seed = 12345;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    for (int n = 0; n < 60; ++n) {
        std::vector<std::uint8_t> bytes(next() % 400);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(next());
        if (bytes.size() > 34) {
            // Row lengths far beyond a screen row only cost time (every sweep
            // decodes again from the start); keep them within a few rows' worth.
            std::int32_t width = static_cast<std::int32_t>(next() % 1400) - 700;
            std::memcpy(&bytes[21], &width, 4);
            if (n % 2 == 0) {
                std::int32_t start = static_cast<std::int32_t>(next() % 500);
                std::memcpy(&bytes[30], &start, 4);
            }
        }
        support::write_bytes(path("any.sdf"), bytes);
        SCOPED_TRACE("file " + std::to_string(n) + " of " + std::to_string(bytes.size()) + " bytes");
        // White all over, so that a stray pixel of any colour, black too, shows.
        setfillstyle(SOLID_FILL, WHITE);
        floodfill(0, 0, 99);
        dosyaac("any.sdf");
        EXPECT_EQ(platform::dos_open_stream_count(), 1);
        // Each rectangle draws only inside itself.
        parcaciz(0, 0, 320, 200, 0, 0, 8);
        EXPECT_EQ(test::count_not(0, 400, 639, 479, WHITE), 0);
        parcaciz(0, 0, 320, 200, 2, 23, 4);
        parcaciz(0, 100, 70, 150, 0, 220, 16);
        EXPECT_EQ(test::count_not(0, 420, 639, 479, WHITE), 0);
        parcaciz(75, 100, 132, 122, 290, 400, 8);
        EXPECT_EQ(test::count_not(0, 420, 289, 479, WHITE), 0);
        EXPECT_EQ(test::count_not(280, 400, 289, 419, WHITE), 0);
        EXPECT_EQ(test::count_not(290, 444, 639, 479, WHITE), 0);
        EXPECT_EQ(test::count_not(404, 400, 639, 443, WHITE), 0);
    }
}

}  // namespace
