// The keyboard mode as the apps start it (kontrol 2 with the key repeat the
// program sets for it), and one-switch scanning on it: the whole program on
// scripted keys, set against the same program on mouse clicks.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "commands/commands.h"
#include "scanning/scanning.h"
#include "dos/graphics.h"
#include "dos/keyboard.h"
#include "dos/reset.h"
#include "harness.h"
#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "program/PEMBOL.h"
#include "support/cases.h"

namespace {

using commands::Command;

constexpr std::uint8_t kSpace = 0x39, kEnter = 0x1C, kRight = 0x4D, kDown = 0x50, kUp = 0x48, kLetterA = 0x1E;

// The swatch of colour 4 and a point of the test page's left room, both on
// the keyboard mode's grid of 8 from its start at (0, 0).
constexpr int kSwatchX = 120, kSwatchY = 440, kRoomX = 160, kRoomY = 120;

class KeyboardModeTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        install_default(test_page());
    }
    void TearDown() override {
        scanning::stop_scanning();
        ProgramTest::TearDown();
    }

    // The program afresh, in keyboard mode as the apps start it.
    void keyboard_mode() {
        pembol_reset();
        platform::reset_all();
        pembol::kontrol = 2;
        tushiz();
    }

    // The screen the mouse makes: the swatch, then the room, then the commands asked for.
    std::vector<std::uint8_t> by_mouse(bool undo_after = false) {
        screen().click(kSwatchX, kSwatchY).click(kRoomX, kRoomY);
        if (undo_after) screen().command(Command::Undo, 0x2C1A);
        screen().quit();
        EXPECT_EQ(run_program(), 0);
        return screen().shown();
    }

    void keys(std::uint8_t scan, int times) {
        for (int n = 0; n < times; ++n) screen().key(scan).key_release(scan);
    }
};

TEST_F(KeyboardModeTest, ArrowsAndSpaceFillWhatTheSameClicksFillAndMouseClicksAreIgnored) {
    const std::vector<std::uint8_t> mouse = by_mouse();
    keyboard_mode();
    screen().click(kRoomX, kRoomY);  // ignored: the pointer module reads only keys
    keys(kRight, kSwatchX / 8);
    keys(kDown, kSwatchY / 8);
    keys(kSpace, 1);
    keys(kRight, (kRoomX - kSwatchX) / 8);
    keys(kUp, (kSwatchY - kRoomY) / 8);
    screen().click(kSwatchX + 50, kSwatchY);  // ignored as well
    keys(kSpace, 1);
    screen().quit();
    ASSERT_EQ(run_program(), 0);
    EXPECT_EQ(screen().shown(), mouse);
    EXPECT_EQ(pembol::x, kRoomX);
    EXPECT_EQ(pembol::y, kRoomY);
}

TEST_F(KeyboardModeTest, EnterClicksAsTheRightButtonAndTheCommandKeysWork) {
    // The picture's commands are taken at a keyboard mode's wait as at a
    // mouse wait: the fill is taken back.
    const std::vector<std::uint8_t> mouse = by_mouse(true);
    keyboard_mode();
    keys(kRight, kSwatchX / 8);
    keys(kDown, kSwatchY / 8);
    keys(kEnter, 1);
    keys(kRight, (kRoomX - kSwatchX) / 8);
    keys(kUp, (kSwatchY - kRoomY) / 8);
    keys(kEnter, 1);
    screen().command(Command::Undo, 0x2C1A).quit();
    ASSERT_EQ(run_program(), 0);
    EXPECT_EQ(screen().shown(), mouse);
}

// A key held down: how long, and how many steps it makes at a typematic setting.
struct Held {
    const char* what;
    bool program_setting;  // the setting tushiz makes (250 ms, 30 a second); else the power-on one
    int held_ms;
    int steps;
};

void PrintTo(const Held& c, std::ostream* os) { *os << c.what; }

class HeldKeyTest : public KeyboardModeTest, public ::testing::WithParamInterface<Held> {};

TEST_P(HeldKeyTest, AHeldArrowRepeatsAfterTheDelayAtTheRate) {
    const Held& c = GetParam();
    pembol::kontrol = 2;
    if (c.program_setting) tushiz();
    pembol::x = 100;
    pembol::y = 100;
    screen().key(kRight).pause(c.held_ms).key_release(kRight).pause(5000).key(kSpace);
    ASSERT_EQ(run([] { mousedon(0); }), -1);
    EXPECT_EQ(pembol::x, 100 + 8 * c.steps);
    EXPECT_EQ(pembol::z, 1);
}

// 250 ms, then one every 33 ms; the power-on setting 500 ms, then every 92 ms.
INSTANTIATE_TEST_SUITE_P(
    Repeat, HeldKeyTest,
    ::testing::Values(Held{"let go before the delay", true, 240, 1},
                      Held{"held past the delay", true, 260, 2},
                      Held{"held for three repeats", true, 340, 4},
                      Held{"held a second", true, 1000, 1 + 1 + (1000 - 250) / 33},
                      Held{"power on setting before its delay", false, 450, 1},
                      Held{"power on setting for three repeats", false, 700, 4}),
    support::named_by_what);

TEST(Typematic, RatesAndDelaysAreThePcKeyboards) {
    EXPECT_EQ(platform::typematic_delay_ms(0), 250);
    EXPECT_EQ(platform::typematic_delay_ms(3), 1000);
    EXPECT_EQ(platform::typematic_period_ms(0), 33);    // 30 a second
    EXPECT_EQ(platform::typematic_period_ms(11), 92);   // 10.9 a second
    EXPECT_EQ(platform::typematic_period_ms(31), 500);  // 2 a second
}

// ---- scanning

// A script on the headless clock: a switch press at given times from the
// program's first key wait (the clock stands still while the program draws).
class ScanScript {
public:
    explicit ScanScript(platform::HeadlessBackend& screen) : screen_(screen) {}
    ScanScript& press_at(int ms, std::uint8_t key = kLetterA) {
        screen_.pause(ms - now_).key(key).key_release(key);
        now_ = ms;
        return *this;
    }
    ScanScript& tap_at(int ms, int x, int y) {
        screen_.pause(ms - now_).press(x, y).release(x, y);
        now_ = ms;
        return *this;
    }

private:
    platform::HeadlessBackend& screen_;
    int now_ = 0;
};

TEST_F(KeyboardModeTest, ScanningAtTheFastestSpeedReachesASwatchAndARoom) {
    const std::vector<std::uint8_t> mouse = by_mouse();
    keyboard_mode();
    scanning::start_scanning(scanning::ScanSpeed::Fast);
    const scanning::ScanTiming t = scanning::scan_timing(scanning::ScanSpeed::Fast);
    // The k-th step of a sweep comes at start + (k - 1) steps after the sweep
    // began; a press half a step after it stops the line there.
    auto stop_after = [&](int began, int k) { return began + t.start_ms + (k - 1) * t.step_ms + t.step_ms / 2; };
    ScanScript script(screen());
    // Across from x 0 (the first step finds the pointer where the bar put it) to the swatch...
    const int across = stop_after(0, kSwatchX / 8);
    // ...then down from y 0 to its row, and the click there, with a key a switch might send.
    const int down = stop_after(across, kSwatchY / 8);
    script.press_at(across).press_at(down).press_at(down + 100, kEnter);
    // Across again from the swatch to the room, then down to the bottom edge,
    // where the line turns, and up to the room; a tap anywhere is the switch.
    const int across2 = stop_after(down + 100, (kRoomX - kSwatchX) / 8);
    const int turn = (472 - kSwatchY) / 8;
    const int up = stop_after(across2, turn + (472 - kRoomY) / 8);
    script.press_at(across2).tap_at(up, 600, 30).tap_at(up + 100, 5, 5);
    screen().quit();
    ASSERT_EQ(run_program(), 0);
    EXPECT_EQ(screen().shown(), mouse);
    EXPECT_EQ(pembol::x, kRoomX);
    EXPECT_EQ(pembol::y, kRoomY);
}

TEST_F(KeyboardModeTest, ScanningStoppedOnAPointSweepsAgainAfterAWhileWithoutAPress) {
    keyboard_mode();
    scanning::start_scanning(scanning::ScanSpeed::Slow);
    const scanning::ScanTiming t = scanning::scan_timing(scanning::ScanSpeed::Slow);
    ScanScript script(screen());
    const int across = t.start_ms + 2 * t.step_ms + t.step_ms / 2;  // x at 24
    const int down = across + t.start_ms + t.step_ms / 2;            // y at 8
    script.press_at(across).press_at(down);
    // Stopped on (24, 8): no press, so after the wait it sweeps across from there.
    screen().pause(t.give_up_ms + t.start_ms + 2 * t.step_ms + t.step_ms / 2).quit();
    ASSERT_EQ(run_program(), 0);
    EXPECT_EQ(pembol::x, 24 + 8 * 3);
    EXPECT_EQ(pembol::y, 8);
    EXPECT_EQ(pembol::z, 0);
    // No step while it stood on the point: the step down to it, then the three across.
    const auto& warps = screen().warps();
    ASSERT_GE(warps.size(), 4u);
    const auto& stood = warps[warps.size() - 4];
    const auto& went_on = warps[warps.size() - 3];
    EXPECT_EQ(stood.x, 24);
    EXPECT_EQ(stood.y, 8);
    EXPECT_GE(went_on.at_ms - stood.at_ms, static_cast<std::uint64_t>(t.give_up_ms + t.start_ms));
}

TEST(ScanSpeeds, NamesAndTimesGoFromSlowToFast) {
    EXPECT_EQ(scanning::scan_speed_named("slow"), scanning::ScanSpeed::Slow);
    EXPECT_EQ(scanning::scan_speed_named("fast"), scanning::ScanSpeed::Fast);
    EXPECT_FALSE(scanning::scan_speed_named("Fast"));
    EXPECT_FALSE(scanning::scan_speed_named(""));
    EXPECT_GT(scanning::scan_timing(scanning::ScanSpeed::Slow).step_ms,
              scanning::scan_timing(scanning::ScanSpeed::Medium).step_ms);
    EXPECT_GT(scanning::scan_timing(scanning::ScanSpeed::Medium).step_ms,
              scanning::scan_timing(scanning::ScanSpeed::Fast).step_ms);
}

}  // namespace

namespace {

// Every region of every bundled page can be reached on the keyboard mode's
// grid: each holds a point whose y is a multiple of 8 and whose x is one too
// (the positions from the start at (0, 0)) and another whose x is 7 more
// (after a visit to the chooser, which leaves x at -1), where a press of
// Space fills it.
class BundledRegionsTest : public test::ProgramTest {};

TEST_F(BundledRegionsTest, EveryRegionHoldsAPointOfTheKeyboardGrid) {
    start_graphics();
    int regions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PEMBOL_PICTURES_DIR)) {
        if (entry.path().extension() != ".sdf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        resimciz(entry.path().c_str());
        // The regions the fill finds: 4-connected pixels that are not black.
        std::vector<int> label(640 * 400, -1);
        for (int start = 0; start < 640 * 400; ++start) {
            if (label[start] >= 0 || test::pixel(start % 640, start / 640) == BLACK) continue;
            bool on_grid = false, on_grid_after_chooser = false;
            int size = 0;
            std::vector<int> todo{start};
            label[start] = regions;
            while (!todo.empty()) {
                const int p = todo.back();
                todo.pop_back();
                ++size;
                const int px = p % 640, py = p / 640;
                on_grid = on_grid || (px % 8 == 0 && py % 8 == 0);
                on_grid_after_chooser = on_grid_after_chooser || (px % 8 == 7 && py % 8 == 0);
                const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[0] >= 640 || n[1] < 0 || n[1] >= 400) continue;
                    const int q = n[1] * 640 + n[0];
                    if (label[q] >= 0 || test::pixel(n[0], n[1]) == BLACK) continue;
                    label[q] = regions;
                    todo.push_back(q);
                }
            }
            EXPECT_TRUE(on_grid && on_grid_after_chooser)
                << "a region of " << size << " pixels at (" << start % 640 << ", " << start / 640
                << ") holds no point of the grid" << (on_grid ? " after the chooser" : "");
            ++regions;
        }
    }
    EXPECT_GT(regions, 0);
}

}  // namespace
