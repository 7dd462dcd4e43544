// Quitting is heard at once, also while a picture is being drawn: closing the
// window, SIGTERM, SIGINT and SIGHUP end the program, with exit code 0 as at any click
// wait, within 200 ms of the request, whatever the picture. The picture here is
// one that used to keep the window black for hours: 103 bytes whose data end
// after one run byte of one pixel (the read buffer is then walked round and
// round for a pixel a pass) with a row length of 32767 (205 pages a drawing).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

// How soon the program must be gone after the request. A sanitizer build of
// the program is several times slower and checks for leaks on its way out, so
// there the bound only tells a prompt end from one that waits for a drawing.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kEndWithinMs = 1000;
#else
constexpr long kEndWithinMs = 200;
#endif

void write_freezing_picture(const std::string& path) {
    unsigned char header[102] = {};
    const std::int32_t xlong = 32767, ylong = 200, databas = 102;
    std::memcpy(&header[21], &xlong, 4);
    std::memcpy(&header[25], &ylong, 4);
    header[29] = 4;
    std::memcpy(&header[30], &databas, 4);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.put(static_cast<char>(0x1C));  // one pixel of colour 12
}

struct Way {
    const char* name;
    void (*end)(Pembol&);
};
struct When {
    const char* name;
    bool wait_for_the_drawing;
};
struct Case {
    Way way;
    When when;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.way.name << "_" << c.when.name; }

class QuitTest : public WindowSession, public ::testing::WithParamInterface<Case> {
protected:
    // Waits until the colour bar is up: the picture above it is drawn.
    ::testing::AssertionResult bar_shown(Clock::duration limit = 10s) { return shows_at(5, 405, kGreen, limit); }
    // Waits until the chooser is up: it blanks the screen, the bar's row 475
    // too, before it lists the files and previews the first.
    ::testing::AssertionResult chooser_shown(Clock::duration limit = 10s) { return shows_at(5, 475, kBlack, limit); }
    ::testing::AssertionResult shows_at(int x, int y, std::uint8_t colour, Clock::duration limit) {
        const auto end = Clock::now() + limit;
        std::string problem;
        while (Clock::now() < end) {
            Screen s;
            problem.clear();
            if (pembol_->capture(s, problem) && s.at(x, y) == colour) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionFailure() << "last capture: "
                                             << (problem.empty() ? "not colour " + std::to_string(colour) + " at (" +
                                                                       std::to_string(x) + ", " + std::to_string(y) + ")"
                                                                 : problem);
    }
    // Ends the program the way of the case; its exit code must come within 200 ms.
    void end_and_time() {
        const auto asked = Clock::now();
        GetParam().way.end(*pembol_);
        const auto code = exit_code(5s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        ASSERT_EQ(code, std::optional<int>(0)) << "after " << took.count() << " ms";
        EXPECT_LT(took.count(), kEndWithinMs) << "the program took " << took.count() << " ms to end";
        EXPECT_EQ(pembol_->output(), "");
    }
};

TEST_P(QuitTest, WhileTheStartPictureIsOnScreen) {
    write_freezing_picture(folder_.file("default.sdf"));
    start_server();
    start_pembol(folder_.path());
    if (GetParam().when.wait_for_the_drawing) {
        ASSERT_TRUE(bar_shown()) << "the colouring screen never came";
    }
    end_and_time();
}

TEST_P(QuitTest, WhileTheChooserPreviewsIt) {
    write_picture(folder_.file("default.sdf"), std::vector<std::uint8_t>(kPicW * kPicH, kWhite));
    write_freezing_picture(folder_.file("aaa.sdf"));  // the first name: previewed on entering
    std::filesystem::copy_file(std::string(PICTURES_DIR) + "/menu1.mnu", folder_.file("menu1.mnu"));
    start_server();
    start_pembol(folder_.path());
    ASSERT_TRUE(bar_shown());
    ASSERT_TRUE(click({kChoose}));
    if (GetParam().when.wait_for_the_drawing) {
        ASSERT_TRUE(chooser_shown()) << "the chooser never came";
    }
    end_and_time();
}

const Way kWays[] = {
    {"WindowClosed", [](Pembol& p) { p.close_window(); }},
    {"Sigterm", [](Pembol& p) { p.process().signal(SIGTERM); }},
    {"Sigint", [](Pembol& p) { p.process().signal(SIGINT); }},
    // A hang-up (the terminal or the session gone) ends it as SIGTERM does.
    {"Sighup", [](Pembol& p) { p.process().signal(SIGHUP); }},
};
const When kWhens[] = {{"AtOnce", false}, {"AfterTheDrawing", true}};

std::vector<Case> all_cases() {
    std::vector<Case> out;
    for (const Way& w : kWays)
        for (const When& t : kWhens) out.push_back({w, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitTest, ::testing::ValuesIn(all_cases()),
                         [](const auto& info) { return std::string(info.param.way.name) + "_" + info.param.when.name; });

}  // namespace
}  // namespace e2e
