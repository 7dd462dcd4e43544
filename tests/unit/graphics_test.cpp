// The graphics device: fills, outlines, clipping, viewport clearing and text.
#include <gtest/gtest.h>

#include "dos/reset.h"
#include "dos/frame.h"
#include "format/font8x8.h"
#include "harness.h"
#include "dos/graphics.h"

namespace {

using test::count_not;
using test::pixel;

class GraphicsTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start_graphics();
    }
    // Draws a picture-style outline: 2 x 2 blocks along a diagonal.
    static void diagonal_of_blocks(int x0, int y0, int blocks) {
        for (int k = 0; k < blocks; ++k)
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) putpixel(x0 + 2 * k + dx, y0 + 2 * k + dy, BLACK);
    }
};

TEST_F(GraphicsTest, StartsBlackWithWholeScreenViewport) {
    EXPECT_TRUE(platform::graphics_on());
    EXPECT_EQ(count_not(0, 0, 639, 479, BLACK), 0);
    EXPECT_TRUE(screen().is_open());
    EXPECT_EQ(screen().title(), "pembol");
    closegraph();
    EXPECT_FALSE(platform::graphics_on());
    EXPECT_FALSE(screen().is_open());
}

TEST_F(GraphicsTest, FillCoversTheWholeScreenAndStopsAtItsEdge) {
    setfillstyle(SOLID_FILL, YELLOW);
    floodfill(320, 240, WHITE);
    EXPECT_EQ(count_not(0, 0, 639, 479, YELLOW), 0);
}

TEST_F(GraphicsTest, FillDoesNotLeakThroughADiagonalOfBlocks) {
    // A white triangle: the diagonal from (100, 100) closes it with the top line
    // and the right line; a 4-connected fill inside must stay inside.
    setfillstyle(SOLID_FILL, WHITE);
    floodfill(0, 0, 99);  // no pixel has border colour 99: the whole screen goes white
    setcolor(BLACK);
    diagonal_of_blocks(100, 100, 51);  // blocks down to (201, 201)
    for (int xx = 100; xx < 202; ++xx) putpixel(xx, 99, BLACK);
    for (int yy = 99; yy < 202; ++yy) putpixel(202, yy, BLACK);
    setfillstyle(SOLID_FILL, 4);
    floodfill(190, 110, BLACK);
    EXPECT_EQ(pixel(190, 110), 4u);
    EXPECT_EQ(pixel(200, 197), 4u);  // the corner of the triangle is reached
    EXPECT_EQ(pixel(110, 130), WHITE);  // below the diagonal: outside
    EXPECT_EQ(count_not(0, 300, 639, 479, WHITE), 0);
}

TEST_F(GraphicsTest, FillPassesOverPixelsThatAlreadyHaveTheFillColour) {
    setcolor(WHITE);
    rectangle(10, 10, 100, 100);
    for (int xx = 20; xx < 90; xx += 3) putpixel(xx, 50, 4);  // specks of the fill colour
    putpixel(30, 30, 2);
    setfillstyle(SOLID_FILL, 4);
    floodfill(50, 20, WHITE);
    EXPECT_EQ(count_not(11, 11, 99, 99, 4), 0);
    EXPECT_EQ(pixel(0, 0), BLACK);
}

TEST_F(GraphicsTest, SeedOnTheBorderColourFillsNothing) {
    setcolor(WHITE);
    rectangle(10, 10, 100, 100);
    setfillstyle(SOLID_FILL, 4);
    floodfill(10, 50, WHITE);
    EXPECT_EQ(count_not(0, 0, 639, 479, BLACK), 4 * 90);
    floodfill(-5, 50, WHITE);  // off the screen: nothing
    EXPECT_EQ(pixel(0, 50), BLACK);
}

TEST_F(GraphicsTest, FillColourOutsideThePalettePaintsWhite) {
    setcolor(WHITE);
    rectangle(10, 10, 20, 20);
    setfillstyle(SOLID_FILL, 16);
    floodfill(15, 15, WHITE);
    EXPECT_EQ(pixel(15, 15), WHITE);
    EXPECT_EQ(platform::current_fill_color(), 16);  // the setting itself is kept as given
}

TEST_F(GraphicsTest, RectangleIsClippedToTheScreen) {
    setcolor(WHITE);
    rectangle(600, 470, 700, 500);  // only the top and left sides show
    EXPECT_EQ(pixel(639, 470), WHITE);
    EXPECT_EQ(pixel(600, 479), WHITE);
    EXPECT_EQ(count_not(0, 0, 639, 479, BLACK), 40 + 9);
    rectangle(-10, -10, 5, 5);
    EXPECT_EQ(pixel(5, 0), WHITE);
    EXPECT_EQ(pixel(0, 5), WHITE);
}

TEST_F(GraphicsTest, WritesOffTheScreenLeaveItAsItWasAndReadBlack) {
    // White at the ends of the rows, where a write or read off the screen
    // would land if it wrapped round to the row before or after.
    putpixel(639, 2, WHITE);
    putpixel(0, 4, WHITE);
    putpixel(3, 479, WHITE);
    putpixel(3, 0, WHITE);
    const support::Image before = test::screen_part(0, 0, 640, 480);
    putpixel(-1, 3, YELLOW);
    putpixel(640, 3, YELLOW);
    putpixel(3, -1, YELLOW);
    putpixel(3, 480, YELLOW);
    EXPECT_TRUE(test::screen_matches("off-screen", before));
    EXPECT_EQ(getpixel(-1, 4), 0u);
    EXPECT_EQ(getpixel(640, 1), 0u);
    EXPECT_EQ(getpixel(3, -1), 0u);
    EXPECT_EQ(getpixel(3, 480), 0u);
}

TEST_F(GraphicsTest, ClearViewportPaintsBothCornersAndKeepsSettings) {
    setfillstyle(SOLID_FILL, WHITE);
    floodfill(0, 0, 99);
    setcolor(4);
    setfillstyle(SOLID_FILL, 5);
    setviewport(20, 240, 180, 400, 0);
    clearviewport();
    setviewport(0, 0, 639, 479, 0);
    EXPECT_EQ(count_not(20, 240, 180, 400, BLACK), 0);
    EXPECT_EQ(pixel(19, 240), WHITE);
    EXPECT_EQ(pixel(181, 400), WHITE);
    EXPECT_EQ(pixel(20, 401), WHITE);
    EXPECT_EQ(platform::current_color(), 4);
    EXPECT_EQ(platform::current_fill_color(), 5);
    clearviewport();
    EXPECT_EQ(count_not(0, 0, 639, 479, BLACK), 0);
}

TEST_F(GraphicsTest, TextIsDrawnInTheDrawingColourFromItsTopLeft) {
    setcolor(YELLOW);
    outtextxy(100, 50, "SIL");
    int ink = count_not(100, 50, 123, 57, BLACK);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(count_not(0, 0, 639, 479, BLACK), ink);  // nothing outside its 24 x 8 cells
    for (int yy = 50; yy < 58; ++yy)
        for (int xx = 100; xx < 124; ++xx)
            if (pixel(xx, yy) != BLACK) {
                EXPECT_EQ(pixel(xx, yy), YELLOW);
            }
}

TEST_F(GraphicsTest, TextAtTheCornerIsCutAtTheScreensEdges) {
    setcolor(WHITE);
    outtextxy(636, 476, "WW");
    // What lies on the screen of the first W, and nothing else.
    support::Image expected = support::screen();
    expected.text(636, 476, "WW", WHITE);
    EXPECT_TRUE(test::screen_matches("corner-text", expected));
    EXPECT_GT(count_not(636, 476, 639, 479, BLACK), 0);
}

TEST_F(GraphicsTest, EveryPrintableCharacterHasAGlyph) {
    for (int c = sdfformat::kFontFirst + 1; c <= sdfformat::kFontLast; ++c) {
        int ink = 0;
        for (int row = 0; row < sdfformat::kFontHeight; ++row) ink += __builtin_popcount(sdfformat::font8x8[c - sdfformat::kFontFirst][row]);
        EXPECT_GT(ink, 0) << "character " << static_cast<char>(c);
    }
}

TEST(GraphicsStart, FailsWithANamedReasonWhenNoDisplayOpens) {
    platform::reset_all();
    platform::HeadlessBackend backend;
    backend.fail_open("no display here");
    platform::set_backend(&backend);
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    EXPECT_NE(graphresult(), grOk);
    EXPECT_STREQ(grapherrormsg(graphresult()), "no display here");
    EXPECT_FALSE(platform::graphics_on());
    platform::set_backend(nullptr);
}

}  // namespace
