// pembol --kiosk in a real window: the book opens in full screen and stays
// there (F11, Esc), a closed window and a click on CIK leave it running and
// colouring, and a grown-up ends it with exit code 0 by holding CIK down for
// 3 seconds (the title counts down) or with Ctrl+Alt+Shift+Q.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

class KioskTest : public WindowSession {
protected:
    void SetUp() override {
        write_picture(folder_.file("default.sdf"), one_square_page());
        want_ = colouring_screen(one_square_page());
        start_server();
        // Full screen is the window manager's to grant.
        start_openbox(home_.path());
        pembol_ = std::make_unique<Pembol>(*x_, folder_.path(),
                                           std::map<std::string, std::optional<std::string>>{{"HOME", home_.path()}},
                                           PEMBOL_BINARY, std::vector<std::string>{"--kiosk"});
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came: " << pembol_->errors();
        ASSERT_TRUE(shows(want_));
    }
    // The whole X screen is the window's.
    bool fills_the_screen() { return settled_size() == std::make_pair(x_->width(), x_->height()); }
    // The colouring still answers: a pick and a fill show.
    void still_colours(int colour) {
        ASSERT_TRUE(click({swatch(colour), kInA}));
        picked(want_, static_cast<std::uint8_t>(colour));
        fill(want_, kInA, static_cast<std::uint8_t>(colour));
        EXPECT_TRUE(shows(want_));
        EXPECT_TRUE(pembol_->process().running());
    }
    bool xdotool_at_cik(const char* action) {
        const auto [wx, wy] = pembol_->window_point(kCik.first, kCik.second);
        return x_->xdotool({"mousemove", "--window", std::to_string(pembol_->window()), std::to_string(wx),
                            std::to_string(wy), action, "1"})
                   .code == 0;
    }

    TempFolder home_;
    Screen want_;
};

TEST_F(KioskTest, StaysOpenUntilCikIsHeldForThreeSeconds) {
    EXPECT_TRUE(fills_the_screen());
    pembol_->close_window();
    EXPECT_TRUE(title_has("the book stays open")) << pembol_->info().title;
    ASSERT_TRUE(pembol_->key("F11"));
    ASSERT_TRUE(pembol_->key("Escape"));
    ASSERT_TRUE(click({kCik}));
    still_colours(4);
    EXPECT_TRUE(fills_the_screen());
    // Keeping works as ever.
    ASSERT_TRUE(pembol_->key("ctrl+s"));
    EXPECT_TRUE(title_has("picture kept in " + home_.file("Pictures/pembol/default-"))) << pembol_->info().title;

    ASSERT_TRUE(xdotool_at_cik("mousedown"));
    EXPECT_TRUE(title_has("keep holding CIK: the book ends in", 2s)) << pembol_->info().title;
    EXPECT_EQ(exit_code(8s), std::optional<int>(0));
    xdotool_at_cik("mouseup");
}

// An end that no grown-up asked for is no way out: the picture that cannot
// be opened (its file gone when SIL draws it afresh) ends the program after
// its message and a key, and the book starts again in a window of its own.
TEST_F(KioskTest, ProgramsOtherEndsStartTheBookAgain) {
    std::filesystem::rename(folder_.file("default.sdf"), folder_.file("away"));
    ASSERT_TRUE(click({kSil}));
    const auto end = Clock::now() + 5s;
    while (pembol_->errors().find("cannot open") == std::string::npos && Clock::now() < end)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(pembol_->errors().find("cannot open"), std::string::npos) << pembol_->errors();
    std::filesystem::rename(folder_.file("away"), folder_.file("default.sdf"));
    ASSERT_TRUE(pembol_->key("space"));
    // The book starts again in a new window (which X may give the old one's id).
    want_ = colouring_screen(one_square_page());
    const auto until = Clock::now() + 15s;
    bool shown = false;
    while (!shown && Clock::now() < until) shown = pembol_->find_window(2s) != 0 && shows(want_, 1s);
    ASSERT_TRUE(shown) << pembol_->errors();
    EXPECT_TRUE(fills_the_screen());
    still_colours(6);
}

TEST_F(KioskTest, GrownUpsKeyCombinationEndsIt) {
    ASSERT_TRUE(pembol_->key("ctrl+alt+shift+q"));
    EXPECT_EQ(exit_code(5s), std::optional<int>(0));
}

}  // namespace
}  // namespace e2e
