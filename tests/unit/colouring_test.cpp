// The colouring screen: start-up layout, picks, fills, wiping, quitting and the
// failures, run through the real program on scripted clicks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "dos/reset.h"
#include "dos/frame.h"
#include "program/GLOBALS.h"
#include "program/PEMBOL.h"
#include "dos/graphics.h"
#include "harness.h"
#include "dos/dosfile.h"
#include "dos/mousedrv.h"
#include "support/cases.h"

namespace {

using test::count_not;
using test::pixel;

struct Box { int x0, y0, x1, y1; };
bool inside(const Box& b, int px, int py) { return px >= b.x0 && px <= b.x1 && py >= b.y0 && py <= b.y1; }
bool on_outline(const Box& b, int px, int py) {
    return inside(b, px, py) && (px == b.x0 || px == b.x1 || py == b.y0 || py == b.y1);
}

// The colour bar as its layout table gives it; -1 where a label may be drawn.
// An oracle of its own on purpose: it is not drawn with the program's calls.
const Box kBar = {0, 401, 639, 479};
const Box kCurrentColour = {1, 410, 35, 470};
const Box kButtons[] = {{430, 410, 495, 470}, {500, 410, 565, 470}, {570, 410, 635, 470}};
const Box kLabels[] = {{440, 440, 463, 447}, {510, 440, 557, 447}, {520, 450, 543, 457}, {580, 440, 603, 447}};
Box swatch(int k) { return {40 + 25 * k, 420, 65 + 25 * k, 470}; }

int expected_bar(int px, int py, int current_colour) {
    if (on_outline(kBar, px, py)) return BLACK;
    for (const Box& l : kLabels)
        if (inside(l, px, py)) return -1;
    if (inside(kCurrentColour, px, py)) return on_outline(kCurrentColour, px, py) ? static_cast<int>(BLACK) : current_colour;
    for (int k = 0; k < 15; ++k)
        if (inside(swatch(k), px, py)) return on_outline(swatch(k), px, py) ? BLACK : k + 1;
    for (const Box& b : kButtons)
        if (inside(b, px, py)) return on_outline(b, px, py) ? BLACK : YELLOW;
    return GREEN;
}

class ColouringTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        page_ = test_page();
        install_default(page_);
    }
    // Checks the whole screen against the page and the bar (both from the test's
    // own tables, not the program's drawing, on purpose); picture pixels in
    // `coloured` (picture coordinates) are expected in that colour instead.
    void expect_screen(int current_colour, const std::function<int(int, int)>& coloured = nullptr) {
        int wrong = 0;
        for (int py = 0; py < 480 && wrong < 5; ++py)
            for (int px = 0; px < 640 && wrong < 5; ++px) {
                int want;
                if (py < 400) {
                    want = (py == 0 || py == 399 || px == 0) ? static_cast<int>(BLACK) : page_.at(px / 2, py / 2);
                    if (coloured && want != BLACK) {
                        int c = coloured(px / 2, py / 2);
                        if (c >= 0) want = c;
                    }
                } else if (py == 400) {
                    want = BLACK;
                } else {
                    want = expected_bar(px, py, current_colour);
                }
                unsigned got = pixel(px, py);
                if (want < 0 ? (got != BLACK && got != YELLOW) : got != static_cast<unsigned>(want)) {
                    ADD_FAILURE() << "pixel (" << px << ", " << py << ") is " << got << ", wanted " << want;
                    ++wrong;
                }
            }
    }
    // Runs the colouring loop on the script, which must end with the quit button.
    void run_loop() {
        screen().click(600, 440);
        ASSERT_EQ(run_program(), 0);
    }
    // The left room inside its walls: the expected fill by the page's plan, not by a fill.
    static int left_room(int px, int py) { return px > 1 && px < 159 && py > 1 && py < 198 ? 1 : 0; }

    test::Canvas page_;
};

TEST_F(ColouringTest, StartUpScreenFollowsTheLayout) {
    run_loop();  // straight to the quit button, which draws nothing
    // What the window showed while the program waited for the click.
    ASSERT_EQ(screen().shown().size(), 640u * 480u);
    EXPECT_TRUE(std::equal(screen().shown().begin(), screen().shown().end(), platform::frame()));
    expect_screen(YELLOW);
    for (const Box& l : kLabels) EXPECT_GT(count_not(l.x0, l.y0, l.x1, l.y1, YELLOW), 5);  // labels are there
    EXPECT_EQ(pembol::color, 16);
    EXPECT_EQ(platform::current_fill_color(), GREEN);
    EXPECT_EQ(platform::current_color(), WHITE);
    EXPECT_TRUE(platform::mouse_visible());
    EXPECT_EQ(screen().title(), "pembol");
    ASSERT_FALSE(screen().warps().empty());
    EXPECT_EQ(screen().warps().back().x, 320);
    EXPECT_EQ(screen().warps().back().y, 220);
}

TEST_F(ColouringTest, FirstPictureClickFillsGreenUpToTheOutlines) {
    screen().click(100, 200);
    run_loop();
    expect_screen(YELLOW, [](int px, int py) { return left_room(px, py) ? GREEN : -1; });
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
    EXPECT_FALSE(platform::graphics_on());
}

class ColouringSwatchTest : public ColouringTest, public ::testing::WithParamInterface<int> {};

TEST_P(ColouringSwatchTest, PicksItsColourForTheBoxAndTheFills) {
    const int colour = GetParam();
    screen().click(52 + 25 * (colour - 1), 445).click(480, 200);
    run_loop();
    EXPECT_EQ(pembol::color, colour);
    EXPECT_EQ(pixel(18, 440), static_cast<unsigned>(colour));
    EXPECT_EQ(pixel(480, 200), static_cast<unsigned>(colour));
    EXPECT_EQ(pixel(100, 200), WHITE);
}

INSTANTIATE_TEST_SUITE_P(EverySwatch, ColouringSwatchTest, ::testing::Range(1, 16),
                         [](const auto& info) { return "Colour" + std::to_string(info.param); });

// A click in the bar after colour 4 was picked, and the colour in effect then.
struct BarPick {
    const char* what;
    int px, py;
    int want;
};

void PrintTo(const BarPick& c, std::ostream* os) { *os << c.what; }

class ColouringLinePickTest : public ColouringTest, public ::testing::WithParamInterface<BarPick> {};

TEST_P(ColouringLinePickTest, OnALineKeepsTheColourAndOnTheGreenPicksGreen) {
    const BarPick& c = GetParam();
    screen().click(127, 445).click(c.px, c.py).click(100, 200);  // colour 4 first
    run_loop();
    EXPECT_EQ(pembol::color, c.want);
    EXPECT_EQ(pixel(18, 440), static_cast<unsigned>(c.want));
    EXPECT_EQ(pixel(100, 200), static_cast<unsigned>(c.want));
}

INSTANTIATE_TEST_SUITE_P(Bar, ColouringLinePickTest,
                         ::testing::Values(BarPick{"swatch border", 115, 445, 4},
                                           BarPick{"bar outline", 200, 401, 4},
                                           BarPick{"green above the swatches", 200, 410, GREEN},
                                           BarPick{"green right of the last swatch", 417, 445, GREEN},
                                           BarPick{"green below the swatches", 300, 475, GREEN}),
                         support::named_by_what);

TEST_F(ColouringTest, FirstPickOnALineHandsSixteenOnAndFillsWhite) {
    screen().click(115, 445).click(100, 200);
    run_loop();
    EXPECT_EQ(pembol::color, 16);
    EXPECT_EQ(pixel(18, 440), WHITE);
    EXPECT_EQ(pixel(100, 200), WHITE);
}

TEST_F(ColouringTest, WipeRedrawsThePictureAndKeepsThePickedColour) {
    screen().click(127, 445).click(100, 200).click(480, 200).click(460, 440);
    screen().click(480, 200);
    run_loop();
    expect_screen(4, [](int px, int py) { return px > 201 && px < 279 && py > 51 && py < 149 ? 4 : -1; });
}

// Clicks on no zone: on the line under the picture, the current-colour box,
// the lines and gaps beside the swatches and the buttons.
struct Miss {
    const char* what;
    std::vector<std::pair<int, int>> clicks;
};

void PrintTo(const Miss& c, std::ostream* os) { *os << c.what; }

class ColouringMissTest : public ColouringTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(ColouringMissTest, ClicksOutsideTheZonesChangeNothing) {
    for (auto [px, py] : GetParam().clicks) screen().click(px, py);
    run_loop();
    expect_screen(YELLOW);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ColouringMissTest,
    ::testing::Values(Miss{"the line under the picture", {{100, 400}}},
                      Miss{"the current colour box", {{20, 440}}},
                      Miss{"x 40 left of the first swatch", {{40, 445}}},
                      Miss{"x 420 right of the last swatch", {{420, 445}}},
                      Miss{"x 430 left end of the sil zone", {{430, 440}}},
                      Miss{"x 490 right end of the sil zone", {{490, 440}}},
                      Miss{"x 497 between sil and resim sec", {{497, 440}}},
                      Miss{"x 500 left end of the resim sec zone", {{500, 440}}},
                      Miss{"x 560 right end of the resim sec zone", {{560, 440}}},
                      Miss{"x 565 past the resim sec zone", {{565, 440}}},
                      Miss{"x 570 left end of the cik zone", {{570, 440}}},
                      Miss{"all of them in a row",
                           {{100, 400}, {20, 440}, {40, 445}, {430, 440}, {490, 440}, {420, 445}, {497, 440},
                            {500, 440}, {560, 440}, {565, 440}, {570, 440}}}),
    support::named_by_what);

TEST_F(ColouringTest, QuitButtonEndsWithCodeZeroAndEverythingClosed) {
    run_loop();
    EXPECT_EQ(pembol::cik, 2);
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
    EXPECT_EQ(screen().close_count(), 1);
    EXPECT_FALSE(screen().is_open());
}

TEST_F(ColouringTest, ClosingTheWindowAtAClickEndsLikeTheQuitButton) {
    screen().click(100, 200).quit();
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
    EXPECT_FALSE(screen().is_open());
}

TEST_F(ColouringTest, MissingStartUpPictureEndsWith255AfterAKey) {
    std::remove(path("default.sdf").c_str());
    screen().key(0x39, ' ');
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), 255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DOSYA ACILAMADI!!!");
    EXPECT_FALSE(screen().is_open());
    EXPECT_EQ(screen().events_left(), 0u);
}

TEST_F(ColouringTest, ClosingTheWindowAtTheFailureKeyStillEndsWith255) {
    std::remove(path("default.sdf").c_str());
    screen().quit();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), 255);
    testing::internal::GetCapturedStdout();
}

TEST_F(ColouringTest, GraphicsFailureIsReportedAndEndsWithOne) {
    screen().fail_open("no display");
    // The key wait reads the terminal; with standard input not a terminal it returns at once.
    int saved = dup(STDIN_FILENO);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    testing::internal::CaptureStdout();
    int code = run_program();
    std::string out = testing::internal::GetCapturedStdout();
    dup2(saved, STDIN_FILENO);
    close(null);
    close(saved);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, " Graphics System Error: no display\n");
}

}  // namespace
