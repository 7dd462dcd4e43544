// The black around the screen, and the window's size as the X server has it:
// clicks on the black beside and below the screen are no clicks at all (in a
// window made larger than the screen and in full screen), while the screen's
// own edge pixels still are; a full screen that no window manager grants
// leaves the frame whole; a window made larger than any screen is given the
// screen's size back instead of taking memory for pixels nobody sees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

std::vector<std::uint8_t> page() { return one_square_page(); }

class BorderTest : public WindowSession {
protected:
    void SetUp() override {
        write_picture(folder_.file("default.sdf"), page());
        want_ = colouring_screen(page());
    }

    // One quick left click at each window pixel.
    ::testing::AssertionResult click_window(const std::vector<std::pair<int, int>>& points) {
        std::vector<std::string> args;
        for (auto [wx, wy] : points)
            args.insert(args.end(), {"mousemove", "--window", std::to_string(pembol_->window()), std::to_string(wx),
                                     std::to_string(wy), "click", "1"});
        if (x_->xdotool(args).code == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "xdotool failed";
    }

    // In a window of w x h: clicks on the black around the screen where the
    // nearest screen pixel would be a button or the picture, then a fill
    // that shows they were all taken in; nothing but the fill changed and
    // the program runs. Last, a click on the screen's bottom right pixel:
    // the edge is reachable, and there it is CIK.
    void border_clicks_change_nothing(int w, int h) {
        const Placement p = placement_for(w, h);
        ASSERT_TRUE(p.left > 0 && p.top > 0) << "no black around the screen in " << w << " x " << h;
        const int k = p.scale, right = p.left + 640 * k, bottom = p.top + 480 * k;
        auto at = [&](int sx, int sy) { return std::make_pair(p.left + sx * k, p.top + sy * k); };
        const std::vector<std::pair<int, int>> border = {
            {right, at(0, 440).second},       // just right of CIK
            {w - 1, at(0, 440).second},       // the far right, level with CIK
            {at(460, 0).first, bottom},       // just below SIL
            {at(460, 0).first, h - 1},        // the bottom, below SIL
            {at(530, 0).first, h - 1},        // below RESIM SEC
            {at(100, 0).first, h - 1},        // below the swatches
            {right, at(0, 100).second},       // right of the picture's background
            {p.left - 1, at(0, 445).second},  // left of the bar
            {at(300, 0).first, p.top - 1},    // above the picture
            {w - 1, h - 1},                   // the corners
            {0, h - 1},
            {w - 1, 0},
            {0, 0},
        };
        ASSERT_TRUE(click_window(border));
        ASSERT_TRUE(click({swatch(4), kInA}));
        Screen want = want_;
        picked(want, 4);
        fill(want, kInA, 4);
        ASSERT_TRUE(shows(want));
        EXPECT_TRUE(pembol_->process().running());
        EXPECT_EQ(exit_code(200ms), std::nullopt);
        ASSERT_TRUE(click_window({{right - 1, bottom - 1}}));
        EXPECT_EQ(exit_code(), std::optional<int>(0));
    }

    Screen want_;
};

TEST_F(BorderTest, ClicksAroundTheScreenOfAnEnlargedWindowAreNone) {
    start_server(2000, 1500);  // room for the whole window, which is read back
    start_pembol(folder_.path());
    pembol_->resize(1500, 1100);
    ASSERT_EQ(settled_size(), std::make_pair(1500, 1100));
    ASSERT_TRUE(shows(want_));
    border_clicks_change_nothing(1500, 1100);
}

TEST_F(BorderTest, ClicksAroundTheScreenInFullScreenAreNone) {
    TempFolder home;
    start_server(1400, 1100);
    start_openbox(home.path());
    start_pembol(folder_.path());
    ASSERT_TRUE(shows(want_));
    ASSERT_TRUE(pembol_->key("F11"));
    ASSERT_EQ(settled_size(), std::make_pair(1400, 1100));
    ASSERT_TRUE(shows(want_));
    border_clicks_change_nothing(1400, 1100);
}

// Without a window manager nobody grants full screen: the window keeps its
// size, and the frame is drawn whole for that size, clicks mapped to it.
TEST_F(BorderTest, FullScreenNotGrantedLeavesTheFrameWhole) {
    start_server(1600, 1200);
    start_pembol(folder_.path());
    ASSERT_TRUE(shows(want_));
    const std::pair<int, int> windowed = settled_size();
    for (const char* key : {"F11", "Escape", "alt+Return"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(pembol_->key(key));
        EXPECT_EQ(settled_size(), windowed);
        EXPECT_TRUE(shows(want_));
    }
    ASSERT_TRUE(click({swatch(9), kInA}));
    picked(want_, 9);
    fill(want_, kInA, 9);
    EXPECT_TRUE(shows(want_));
}

// The peak memory of a process, in KiB (VmHWM).
long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST_F(BorderTest, AWindowLargerThanTheScreenIsGivenTheScreensSizeBack) {
    start_server(1280, 1024);
    start_pembol(folder_.path());
    ASSERT_TRUE(shows(want_));
    // At the top left, so that the window at the screen's size lies on it
    // and can be read back. 16000 x 12000 pixels would take 732 MiB.
    ASSERT_EQ(x_->xdotool({"windowmove", std::to_string(pembol_->window()), "0", "0"}).code, 0);
    pembol_->resize(16000, 12000);
    EXPECT_EQ(settled_size(), std::make_pair(1280, 1024));
    EXPECT_TRUE(shows(want_));
    const long peak = peak_kib(pembol_->process().pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 300 * 1024) << "peak memory " << peak << " KiB";
    EXPECT_TRUE(pembol_->process().running());
}

}  // namespace
}  // namespace e2e
