// The classroom lock on the program: a click on CIK, a closed window and the
// full-screen keys leave the book running; CIK held down for 3 seconds, or
// the end_book command, end it with the program's own exit code 0. Keeping
// and the chooser are untouched (the picture still fills after each try).
#include <gtest/gtest.h>

#include <algorithm>

#include "classroom/lock.h"
#include "commands/commands.h"
#include "dos/graphics.h"
#include "dos/reset.h"
#include "harness.h"
#include "program/GLOBALS.h"
#include "program/MOUSE.h"

namespace {

using commands::Command;

constexpr int kCikX = 600, kCikY = 440;
// A point in the test page's left room: its first click fills it green.
constexpr int kRoomX = 100, kRoomY = 200;

class ClassroomTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        install_default(test_page());
        classroom::lock_classroom();
    }
    void TearDown() override {
        classroom::unlock_classroom();
        ProgramTest::TearDown();
    }
    bool noticed(const std::string& start) const {
        const auto& all = const_cast<ClassroomTest*>(this)->screen().notices();
        return std::any_of(all.begin(), all.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    }
    // After what the test did, the book still takes clicks: the room fills,
    // and the end comes only from the process being asked to end.
    void expect_book_still_running() {
        screen().click(kRoomX, kRoomY).quit();
        EXPECT_EQ(run_program(), 0);
        EXPECT_EQ(test::pixel(kRoomX, kRoomY), static_cast<unsigned>(GREEN));
        EXPECT_FALSE(classroom::locked_end_granted());
    }
};

TEST_F(ClassroomTest, ClickOnCikLeavesTheBookRunning) {
    screen().click(kCikX, kCikY);
    expect_book_still_running();
    EXPECT_TRUE(noticed("the book stays open"));
}

TEST_F(ClassroomTest, ShortHoldOnCikLeavesTheBookRunning) {
    screen().move(kCikX, kCikY).press(kCikX, kCikY).pause(2500).release(kCikX, kCikY);
    expect_book_still_running();
    EXPECT_TRUE(noticed("keep holding CIK: the book ends in 3 seconds"));
    EXPECT_TRUE(noticed("keep holding CIK: the book ends in 1 second"));
}

TEST_F(ClassroomTest, CikHeldForThreeSecondsEndsTheBook) {
    // No release and no quit: the hold alone ends it, counting down.
    screen().click(kRoomX, kRoomY).move(kCikX, kCikY).press(kCikX, kCikY).pause(classroom::kHoldMs + 500);
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(classroom::locked_end_granted());
    for (const char* n : {"keep holding CIK: the book ends in 3 seconds", "keep holding CIK: the book ends in 2 seconds",
                          "keep holding CIK: the book ends in 1 second", "ending the book"})
        EXPECT_TRUE(noticed(n)) << n;
    EXPECT_FALSE(platform::graphics_on());
}

TEST_F(ClassroomTest, ClosedWindowAndFullScreenKeysLeaveTheBookAsItIs) {
    screen().set_full_screen(true);
    screen()
        .close_window()
        .command(Command::LeaveFullScreen, 0x011B)
        .command(Command::ToggleFullScreen, 0x5700);
    expect_book_still_running();
    EXPECT_TRUE(screen().full_screen());
}

TEST_F(ClassroomTest, EndBookCommandEndsTheLockedBook) {
    screen().command(Command::EndBook, 0x1011);
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(classroom::locked_end_granted());
}

TEST_F(ClassroomTest, UnlockedTheBookEndsAsEver) {
    classroom::unlock_classroom();
    // The end_book key is only a key; a click on CIK ends the program at once.
    screen().command(Command::EndBook, 0x1011).click(kCikX, kCikY);
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(classroom::locked_end_granted());
    EXPECT_FALSE(noticed("the book stays open"));
}

// In the program's keyboard mode the click is Space: held on CIK it is the
// grown-up's hold, tapped it leaves the book open.
class ClassroomKeyboardTest : public ClassroomTest {
protected:
    void SetUp() override {
        ClassroomTest::SetUp();
        pembol_reset();
        platform::reset_all();
        pembol::kontrol = 2;
        tushiz();
    }
    // Arrows to the bottom right corner, inside CIK.
    void to_cik() {
        for (int n = 0; n < 81; ++n) screen().key(kRight).key_release(kRight);
        for (int n = 0; n < 61; ++n) screen().key(kDown).key_release(kDown);
    }
    static constexpr std::uint8_t kRight = 0x4D, kDown = 0x50, kSpace = 0x39;
};

TEST_F(ClassroomKeyboardTest, SpaceHeldOnCikEndsTheBook) {
    to_cik();
    screen().key(kSpace).pause(classroom::kHoldMs + 500);
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(classroom::locked_end_granted());
    EXPECT_TRUE(noticed("keep holding CIK: the book ends in 1 second"));
}

TEST_F(ClassroomKeyboardTest, SpaceTappedOnCikLeavesTheBookOpen) {
    to_cik();
    screen().key(kSpace).key_release(kSpace).quit();
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(classroom::locked_end_granted());
    EXPECT_TRUE(noticed("the book stays open"));
}

}  // namespace
