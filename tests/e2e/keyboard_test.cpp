// The real window started with --keyboard, driven by real key presses
// (xdotool): the keys fill what the same clicks fill, the system pointer
// follows the keys to the screen's edge, and the waiting program costs nothing.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "session.h"

namespace e2e {
namespace {

// A white page with one outlined region, A, at screen (40..200, 40..200).
std::vector<std::uint8_t> keyboard_picture() { return one_square_page(); }

// Points on the keyboard mode's grid of 8 from its start at (0, 0): inside
// the swatch of colour 4 (115 to 140) and inside region A.
constexpr std::pair<int, int> kSwatch4{128, 440};

class KeyboardTest : public WindowSession {
protected:
    void start_keyboard_mode() {
        start_server();
        write_picture(folder_.file("default.sdf"), keyboard_picture());
        pembol_ = std::make_unique<Pembol>(*x_, folder_.path(), std::map<std::string, std::optional<std::string>>{},
                                           PEMBOL_BINARY, std::vector<std::string>{"--keyboard"});
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came; output: " << pembol_->output();
        ASSERT_TRUE(shows(colouring_screen(keyboard_picture())));
        pembol_->focus(true);
    }

    // Presses and releases each key in turn, in one xdotool run. Between
    // two keys some milliseconds pass, as between a person's presses: a
    // release and a press of the same key closer than 2 ms apart are the
    // window system's own repeat of a held key to SDL.
    ::testing::AssertionResult press(const std::vector<std::string>& names) {
        std::vector<std::string> args{"key", "--delay", "12"};
        args.insert(args.end(), names.begin(), names.end());
        if (x_->xdotool(args).code == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    static std::vector<std::string> times(const std::string& name, int n) { return std::vector<std::string>(n, name); }

    // From one grid point to another with the arrows, a few presses at a
    // time: the keyboard holds fifteen keys, as the PC's did, and a burst
    // of more than that while the program is busy would lose some.
    ::testing::AssertionResult walk(std::pair<int, int> from, std::pair<int, int> to) {
        for (int axis = 0; axis < 2; ++axis) {
            int& at = axis == 0 ? from.first : from.second;
            const int want = axis == 0 ? to.first : to.second;
            const char* key = axis == 0 ? (want > at ? "Right" : "Left") : (want > at ? "Down" : "Up");
            while (at != want) {
                const int n = std::min(8, std::abs(want - at) / 8);
                if (!press(times(key, n))) return ::testing::AssertionFailure() << "xdotool failed";
                at += (want > at ? 8 : -8) * n;
                if (!pointer_at(from.first, from.second)) {
                    const auto [px, py] = pembol_->pointer();
                    return ::testing::AssertionFailure() << "the pointer did not come to " << from.first << ", "
                                                         << from.second << " (window point " << px << ", " << py << ")";
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the system pointer is at the middle of screen pixel (x, y).
    bool pointer_at(int x, int y) {
        const std::pair<int, int> want = pembol_->window_point(x, y);
        for (auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(20ms))
            if (pembol_->pointer() == want) return true;
        return pembol_->pointer() == want;
    }
};

class KeyboardClickTest : public KeyboardTest, public ::testing::WithParamInterface<const char*> {};

// Space is the left button, Enter the right; the program takes either as a click.
TEST_P(KeyboardClickTest, ArrowsAndTheButtonKeyFillWhatTheSameClicksFill) {
    start_keyboard_mode();
    const std::string button = GetParam();
    ASSERT_TRUE(walk({0, 0}, kSwatch4));
    ASSERT_TRUE(press({button}));
    ASSERT_TRUE(walk(kSwatch4, kInA));
    ASSERT_TRUE(press({button}));
    Screen want = colouring_screen(keyboard_picture());
    picked(want, 4);
    fill(want, kInA, 4);
    EXPECT_TRUE(shows(want));
    EXPECT_TRUE(pointer_at(kInA.first, kInA.second));
    // A mouse click is no click in keyboard mode. The keys after it are the
    // barrier: they fill the page around A with the colour still picked, 4;
    // had the clicks been taken, colour 9 would be picked and the page 9.
    ASSERT_TRUE(click({swatch(9), {400, 296}}));
    ASSERT_TRUE(walk(kInA, {400, 296}));
    ASSERT_TRUE(press({button}));
    fill(want, {400, 296}, 4);
    EXPECT_TRUE(shows(want));
}

INSTANTIATE_TEST_SUITE_P(Buttons, KeyboardClickTest, ::testing::Values("space", "Return"),
                         [](const auto& info) { return std::string(info.param); });

// The step is tested against the edge before it is made: from 632 Right goes
// to 640 (the pointer holds at the screen's last pixel, 639) and no further;
// one Left from there is at 632 again, so the position was 640 and not beyond.
TEST_F(KeyboardTest, RightPassesTheEdgeOnceAndNoFurther) {
    start_keyboard_mode();
    ASSERT_TRUE(walk({0, 0}, {632, 0}));
    ASSERT_TRUE(press({"Right"}));
    ASSERT_TRUE(pointer_at(639, 0));
    // Two more, then one back: the keys are taken in order.
    ASSERT_TRUE(press({"Right", "Right", "Left"}));
    EXPECT_TRUE(pointer_at(632, 0));
}

// One switch at the fastest speed: the test watches the system pointer sweep
// and presses Space while it is over the swatch, then over its row, clicks;
// then the same over region A. Each stop has several steps' room, so a press
// that comes a step late still lands inside.
TEST_F(KeyboardTest, TheSwitchStopsTheSweepOverASwatchAndOverARegion) {
    start_server();
    write_picture(folder_.file("default.sdf"), keyboard_picture());
    pembol_ = std::make_unique<Pembol>(*x_, folder_.path(), std::map<std::string, std::optional<std::string>>{},
                                       PEMBOL_BINARY, std::vector<std::string>{"--scan=fast"});
    ASSERT_NE(pembol_->find_window(), 0u) << "no window came; output: " << pembol_->output();
    Screen want = colouring_screen(keyboard_picture());
    ASSERT_TRUE(shows(want));
    pembol_->focus(true);
    const WindowInfo w = pembol_->info();
    const Placement p = placement_for(w.width, w.height);
    // Waits until the pointer (in screen pixels) is in the box, then presses the switch.
    auto stop_in = [&](int x0, int y0, int x1, int y1) {
        for (auto end = Clock::now() + 20s; Clock::now() < end; std::this_thread::sleep_for(5ms)) {
            const auto [wx, wy] = pembol_->pointer();
            const int x = (wx - p.left) / p.scale, y = (wy - p.top) / p.scale;
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) return press({"space"});
        }
        return ::testing::AssertionFailure() << "the sweep never came into " << x0 << ".." << x1 << " x " << y0
                                             << ".." << y1;
    };
    // Across along the top to the swatch of colour 4 (116 to 139 inside), then down its column.
    ASSERT_TRUE(stop_in(116, 0, 124, 0));
    ASSERT_TRUE(stop_in(116, 421, 139, 440));
    ASSERT_TRUE(press({"space"}));
    picked(want, 4);
    ASSERT_TRUE(shows(want));
    // Across again to region A (41 to 199 inside), down to the bottom, and up into it.
    ASSERT_TRUE(stop_in(144, 421, 176, 469));
    ASSERT_TRUE(stop_in(144, 60, 176, 140));
    ASSERT_TRUE(press({"space"}));
    fill(want, kInA, 4);
    EXPECT_TRUE(shows(want));
}

// utime + stime of a process in clock ticks, and its voluntary context
// switches: how often it woke up.
struct Cost {
    long ticks = 0, wake_ups = 0;
};
Cost cost_of(pid_t pid) {
    Cost c;
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) c.ticks += std::stol(field);
    std::istringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) c.wake_ups = std::stol(line.substr(24));
    return c;
}

TEST_F(KeyboardTest, WaitingForAKeyCostsNothing) {
    start_keyboard_mode();
    // One step first: the wait that follows is the keyboard mode's own.
    ASSERT_TRUE(press({"Right"}));
    ASSERT_TRUE(pointer_at(8, 0));
    std::this_thread::sleep_for(500ms);  // the key's release and the pointer's move have come and gone
    const pid_t pid = pembol_->process().pid();
    const Cost before = cost_of(pid);
    std::this_thread::sleep_for(3s);
    const Cost after = cost_of(pid);
    std::printf("keyboard mode idle: %ld ticks, %ld wake-ups in 3 s\n", after.ticks - before.ticks,
                after.wake_ups - before.wake_ups);
    EXPECT_LE(after.ticks - before.ticks, 1) << "processor time while waiting for a key";
    EXPECT_LE(after.wake_ups - before.wake_ups, 3) << "the program woke up while nothing happened";
    EXPECT_TRUE(pembol_->process().running());
}

}  // namespace
}  // namespace e2e
