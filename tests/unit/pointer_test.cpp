// The pointer module: visibility nesting, the click waits, keyboard mode.
#include <gtest/gtest.h>

#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "harness.h"
#include "dos/keyboard.h"
#include "dos/mousedrv.h"
#include "support/cases.h"

namespace {

// Each test queues input on the scripted screen, makes one wait inside run(), then reads the
// position from pembol::x and y and the button from pembol::z. Here run() gives -1 when the wait
// returned by itself and 0 when a quit ended the program. Events go in before run(), since the
// wait takes them from the script; a test that needs a button already down sets the driver's state
// directly instead.
constexpr std::uint8_t kSpace = 0x39, kEnter = 0x1C, kRight = 0x4D, kLeft = 0x4B, kDown = 0x50, kUp = 0x48;

class PointerTest : public test::ProgramTest {};

TEST_F(PointerTest, HideAndShowNestLikeTheDriversCounter) {
    EXPECT_FALSE(platform::mouse_visible());  // hidden after a driver reset
    mouseaktif();
    EXPECT_TRUE(platform::mouse_visible());
    EXPECT_TRUE(screen().cursor_visible());
    // Hides add up: from 0, three hides need three shows, so the two that follow still leave the
    // pointer hidden.
    mousesil();
    mousesil();
    mousesil();
    mouseaktif();
    mouseaktif();
    EXPECT_FALSE(platform::mouse_visible());
    EXPECT_FALSE(screen().cursor_visible());
    mouseaktif();
    EXPECT_TRUE(platform::mouse_visible());
    // Shows do not add up: the counter stops at 0, so after these two extra shows a single hide is
    // enough.
    mouseaktif();
    mouseaktif();
    EXPECT_EQ(platform::mouse_visibility_counter(), 0);
    mousesil();
    EXPECT_FALSE(platform::mouse_visible());
    EXPECT_FALSE(screen().cursor_visible());
}

TEST_F(PointerTest, LeftButtonWaitIgnoresOtherButtons) {
    // Button values are bit masks, and 3 is both buttons down. The wait for 1 passes over it
    // although the left bit is set.
    screen().click(10, 10, 2).click(20, 20, 3).click(30, 40, 1);
    ASSERT_EQ(run([] { mousedon(1); }), -1);
    EXPECT_EQ(pembol::x, 30);
    EXPECT_EQ(pembol::y, 40);
    EXPECT_EQ(pembol::z, 1);
    EXPECT_EQ(screen().events_left(), 0u);
}

TEST_F(PointerTest, PositionIsWherePressWasSeenNotWhereItWasReleased) {
    screen().move(100, 100).press(100, 100, 2).move(300, 200).release(300, 200);
    ASSERT_EQ(run([] { mousedon(0); }), -1);
    EXPECT_EQ(pembol::x, 100);
    EXPECT_EQ(pembol::y, 100);
    EXPECT_EQ(pembol::z, 2);
}

TEST_F(PointerTest, WaitStartedWhileAButtonIsHeldEndsAtItsRelease) {
    // Set in the driver, not in the script, so the wait finds the button down at its first read.
    // The position stays 40, 45 despite the later move to 60, 70.
    platform::mouse_driver_buttons(1, 40, 45);  // pressed before the program looked
    screen().move(60, 70).release(60, 70);
    ASSERT_EQ(run([] { mousedon(0); }), -1);
    EXPECT_EQ(pembol::x, 40);
    EXPECT_EQ(pembol::y, 45);
    EXPECT_EQ(pembol::z, 1);
}

TEST_F(PointerTest, SecondButtonWhileTheFirstIsHeldEndsTheWait) {
    // No release is queued, so only the change from 1 to 3 can end the wait; z keeps the first
    // value seen.
    screen().press(5, 6, 1).press(5, 6, 3);
    ASSERT_EQ(run([] { mousedon(0); }), -1);
    EXPECT_EQ(pembol::z, 1);
    EXPECT_EQ(screen().events_left(), 0u);
}

TEST_F(PointerTest, QuickClickBetweenTwoReadsIsNotLost) {
    // Press and release both arrive before the program reads the driver.
    platform::mouse_driver_buttons(1, 200, 300);
    // The button reads as up again from here, so the wait can end only through a press the driver
    // has remembered.
    platform::mouse_driver_buttons(0, 200, 300);
    ASSERT_EQ(run([] { mousedon(1); }), -1);  // the script is empty: no wait was needed
    EXPECT_EQ(pembol::x, 200);
    EXPECT_EQ(pembol::y, 300);
}

TEST_F(PointerTest, TextCellVariantsScaleByTheCellSize) {
    screen().click(100, 100, 1);
    ASSERT_EQ(run([] { mousedontxt(1); }), -1);
    // Cells are 8 by 16 pixels and the division rounds down: 100 / 8 is 12 and 100 / 16 is 6.
    EXPECT_EQ(pembol::x, 12);
    EXPECT_EQ(pembol::y, 6);

    mousekistxt(1, 2, 30, 40);
    std::int16_t xmin, xmax, ymin, ymax;
    platform::mouse_get_ranges(&xmin, &xmax, &ymin, &ymax);
    EXPECT_EQ(xmin, 8);
    EXPECT_EQ(ymin, 16);
    EXPECT_EQ(xmax, 240);
    EXPECT_EQ(ymax, 320);

    mousekis(0, 0, 639, 479);
    mousekoytxt(3, 4);
    ASSERT_FALSE(screen().warps().empty());
    EXPECT_EQ(screen().warps().back().x, 24);
    EXPECT_EQ(screen().warps().back().y, 64);

    tushiz();
    int delay, rate;
    platform::kbd_get_typematic(&delay, &rate);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(rate, 0);
}

// Keyboard mode: the position before, one key, and the position after it.
struct Step {
    const char* what;
    int x, y;
    std::uint8_t key;
    int want_x, want_y;
};

void PrintTo(const Step& c, std::ostream* os) { *os << c.what; }

class PointerKeyTest : public PointerTest, public ::testing::WithParamInterface<Step> {};

// The arrow key moves the position but does not end the wait; Space does, as the left button,
// hence z is 1.
TEST_P(PointerKeyTest, KeyboardModeStepsByEightAndTestsBoundsBeforeTheStep) {
    const Step& c = GetParam();
    pembol::kontrol = 2;
    pembol::x = static_cast<std::int16_t>(c.x);
    pembol::y = static_cast<std::int16_t>(c.y);
    screen().key(c.key).key(kSpace);
    ASSERT_EQ(run([] { mousedon(1); }), -1);
    EXPECT_EQ(pembol::x, c.want_x);
    EXPECT_EQ(pembol::y, c.want_y);
    EXPECT_EQ(pembol::z, 1);
    EXPECT_EQ(screen().events_left(), 0u);
}

// The check looks at the old position, so a step may leave the screen: x 2 goes left to -6, while
// x 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Keys, PointerKeyTest,
    ::testing::Values(Step{"right from 635 passes the edge", 635, 100, kRight, 643, 100},
                      Step{"right from 643 stays", 643, 100, kRight, 643, 100},
                      Step{"right from 638 passes the edge by 7", 638, 100, kRight, 646, 100},
                      Step{"left from 2 passes the edge", 2, 100, kLeft, -6, 100},
                      Step{"left from 1 stays", 1, 100, kLeft, 1, 100},
                      Step{"down from 478 passes the edge", 100, 478, kDown, 100, 486},
                      Step{"down from 479 stays", 100, 479, kDown, 100, 479},
                      Step{"up from 2 passes the edge", 100, 2, kUp, 100, -6},
                      Step{"up from 1 stays", 100, 1, kUp, 100, 1},
                      Step{"a letter changes nothing", 100, 100, 0x1E, 100, 100}),
    support::named_by_what);

TEST_F(PointerTest, KeyboardModeEnterIsTheRightButton) {
    pembol::kontrol = 2;
    screen().key(kEnter);
    ASSERT_EQ(run([] { mousedon(0); }), -1);
    EXPECT_EQ(pembol::z, 2);
}

TEST_F(PointerTest, QuittingAtAClickWaitEndsTheProgramLikeItsQuitButton) {
    screen().quit();
    EXPECT_EQ(run([] { mousedon(0); }), 0);
    // The second round repeats the quit in keyboard mode, which must end with the same code.
    pembol::kontrol = 2;
    screen().quit();
    EXPECT_EQ(run([] { mousedon(0); }), 0);
}

}  // namespace
