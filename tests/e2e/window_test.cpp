// The real pembol binary in a real X server, driven by real input events: what
// the window shows, what clicks, keys, closing and signals do, and how little
// the waiting program costs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dos/graphics.h"
#include "session.h"

namespace e2e {
namespace {

// ------------------------------------------------------------ the test picture

// A white page with three outlined regions, one of them grey inside.
std::vector<std::uint8_t> test_picture() {
    support::Image page = support::page();
    page.outline(20, 20, 100, 100, kBlack);    // A
    page.outline(150, 50, 300, 180, kBlack);   // B
    // D's middle is picture point (120, 160), which is kInD, (240, 320), at double size. Moving a
    // region means moving its click point too.
    page.outline(109, 149, 131, 171, kBlack);  // D, grey inside
    page.fill(110, 150, 130, 170, 7);
    return page.px;
}

// Screen points inside the regions (the picture is shown at double size).
constexpr std::pair<int, int> kInA{120, 120}, kInB{400, 200}, kInD{240, 320}, kOutside{600, 30};

// ------------------------------------------------------------ fixture

class WindowTest : public WindowSession {
protected:
    // A folder with the test picture as default.sdf (and whatever else is asked for).
    std::string picture_folder(bool with_default = true, bool with_menu = false) {
        // Leaving default.sdf out is what brings MissingPictureTest to the error message.
        if (with_default) write_picture(folder_.file("default.sdf"), test_picture());
        if (with_menu) write_picture(folder_.file("menu1.mnu"), test_picture());
        return folder_.path();
    }
};

// ------------------------------------------------------------ start-up

struct Desktop {
    int width, height;     // the X server's screen
    int window_w, window_h;  // the window pembol opens on it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Desktop. Without it a failing parameter is printed as raw bytes.
void PrintTo(const Desktop& d, std::ostream* os) { *os << d.width << "x" << d.height; }

class StartupTest : public WindowTest, public ::testing::WithParamInterface<Desktop> {};

TEST_P(StartupTest, WindowAtTheLargestWholeScaleShowsTheColouringScreen) {
    const Desktop d = GetParam();
    start_server(d.width, d.height);
    start_pembol(picture_folder());
    WindowInfo w = pembol_->info();
    EXPECT_EQ(w.width, d.window_w);
    EXPECT_EQ(w.height, d.window_h);
    EXPECT_EQ(w.title, "pembol");
    EXPECT_EQ(w.wm_class, "pembol");
    EXPECT_TRUE(shows(colouring_screen(test_picture())));
}

// The side that holds fewer whole screens decides: 1919 x 1440 has room for three in height but
// only two in width (3 * 640 = 1920), so the window is 1280 x 960. At 2000 x 1500 both sides hold
// three.
INSTANTIATE_TEST_SUITE_P(Desktops, StartupTest,
                         ::testing::Values(Desktop{640, 480, 640, 480}, Desktop{1280, 1024, 1280, 960},
                                           Desktop{1919, 1440, 1280, 960}, Desktop{2000, 1500, 1920, 1440}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each must be unique in the suite.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// ------------------------------------------------------------ colouring

TEST_F(WindowTest, PickedColoursFillTheClickedRegions) {
    start_server();
    start_pembol(picture_folder());
    Screen want = colouring_screen(test_picture());
    ASSERT_TRUE(shows(want));

    // Before any pick a click into the picture fills green.
    ASSERT_TRUE(click({kInB}));
    // `want` is the test's own model of the screen. Each click is repeated on it, so a comparison
    // covers the whole screen and not just the clicked region.
    fill(want, kInB, kGreen);
    ASSERT_TRUE(shows(want));

    // A pick and a fill, each a quick click, sent in one go: neither is lost.
    struct Step {
        int colour;
        std::pair<int, int> where;
    };
    // `want` is carried from step to step, so earlier fills have to survive the later ones. A and
    // B are each filled a second time, which checks that a coloured region can be recoloured.
    for (Step step : {Step{4, kInA}, Step{9, kInD}, Step{14, kOutside}, Step{15, kInA}, Step{1, kInB}}) {
        SCOPED_TRACE("colour " + std::to_string(step.colour));
        ASSERT_TRUE(click({swatch(step.colour), step.where}));
        picked(want, static_cast<std::uint8_t>(step.colour));
        fill(want, step.where, static_cast<std::uint8_t>(step.colour));
        ASSERT_TRUE(shows(want));
    }
}

TEST_F(WindowTest, SilWipesTheColouringAndKeepsThePickedColour) {
    start_server();
    start_pembol(picture_folder());
    Screen want = colouring_screen(test_picture());
    ASSERT_TRUE(shows(want));
    // Four clicks in one call: pick 12, fill A, pick 5, fill B. The model marks only colour 5 as
    // picked, because the last pick replaces the one before.
    ASSERT_TRUE(click({swatch(12), kInA, swatch(5), kInB}));
    fill(want, kInA, 12);
    fill(want, kInB, 5);
    picked(want, 5);
    ASSERT_TRUE(shows(want));

    ASSERT_TRUE(click({kSil}));
    // The model starts again from the bare picture, which drops both fills, and then gets the pick
    // of 5 back.
    want = colouring_screen(test_picture());
    picked(want, 5);
    ASSERT_TRUE(shows(want));

    // Filling without a new pick shows that 5 is still the colour in use, not merely the one
    // marked on the bar.
    ASSERT_TRUE(click({kInD}));
    fill(want, kInD, 5);
    EXPECT_TRUE(shows(want));
}

// ------------------------------------------------------------ ending

struct Ending {
    // The name becomes part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the tables below cannot capture anything; what
    // they need comes through the Pembol argument.
    void (*end)(Pembol&);
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class EndingTest : public WindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, EndsWithExitCodeZero) {
    start_server();
    start_pembol(picture_folder());
    // Waiting for the finished screen makes the ending reach a program that is waiting for input,
    // not one still starting up.
    ASSERT_TRUE(shows(colouring_screen(test_picture())));
    GetParam().end(*pembol_);
    EXPECT_EQ(exit_code(), std::optional<int>(0));
    EXPECT_EQ(pembol_->output(), "");
}

// The two signals must lead to an orderly exit with code 0. Under their default action the process
// would be ended by the signal and have no exit code of its own.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndingTest,
    ::testing::Values(Ending{"Cik", [](Pembol& p) { p.click({kCik}); }},
                      Ending{"WindowClosed", [](Pembol& p) { p.close_window(); }},
                      Ending{"Sigterm", [](Pembol& p) { p.process().signal(SIGTERM); }},
                      Ending{"Sigint", [](Pembol& p) { p.process().signal(SIGINT); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ missing picture

class MissingPictureTest : public WindowTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(MissingPictureTest, ShowsTheMessageTakesAKeyAndEndsWith255) {
    start_server();
    start_pembol(picture_folder(false));
    Screen want;  // black, with the message at the top left in white
    text(want, 0, 0, "DOSYA ACILAMADI!!!", kWhite);
    ASSERT_TRUE(shows(want));
    // No exit code within 300 ms means the process is still running, so the ending below is what
    // stops it.
    EXPECT_EQ(pembol_->process().wait(300ms), std::nullopt) << "it did not wait for a key";
    GetParam().end(*pembol_);
    EXPECT_EQ(exit_code(), std::optional<int>(255));
    EXPECT_EQ(pembol_->output(), "DOSYA ACILAMADI!!!");
}

// Closing the window and SIGTERM also appear in the table for EndingTest, where they give 0. Here
// the missing picture decides the exit code, and each way out gives 255.
INSTANTIATE_TEST_SUITE_P(
    Ways, MissingPictureTest,
    ::testing::Values(Ending{"SpaceKey", [](Pembol& p) { p.key("space"); }},
                      Ending{"LetterKey", [](Pembol& p) { p.key("q"); }},
                      Ending{"WindowClosed", [](Pembol& p) { p.close_window(); }},
                      Ending{"Sigterm", [](Pembol& p) { p.process().signal(SIGTERM); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// ------------------------------------------------------------ no display

struct NoDisplay {
    const char* name;
    // "@" stands for the test server's display name. That name is known only once the server runs,
    // after these parameters have been built, so the test puts it in.
    std::map<std::string, std::optional<std::string>> env;
};

void PrintTo(const NoDisplay& n, std::ostream* os) { *os << n.name; }

class NoDisplayTest : public WindowTest, public ::testing::WithParamInterface<NoDisplay> {};

TEST_P(NoDisplayTest, ReportsTheGraphicsErrorAndEndsWithOne) {
    start_server();  // a display is there, but the program is not let near it
    // A copy, because GetParam() gives a const reference and the "@" values are replaced below.
    std::map<std::string, std::optional<std::string>> env = GetParam().env;
    for (auto& [k, v] : env)
        if (v && *v == "@") v = x_->name();
    // Built directly because this run needs its own environment and is expected to end without a
    // window.
    Pembol p(*x_, picture_folder(), env);
    ASSERT_EQ(p.process().wait(20s), std::optional<int>(1)) << p.output();
    const std::string out = p.output();
    const std::string head = " Graphics System Error: ";
    EXPECT_EQ(out.substr(0, head.size()), head) << out;
    // The text must be longer than the heading plus the final newline, so at least one character
    // of it names the failure.
    EXPECT_GT(out.size(), head.size() + 1) << "the failure is not named";
    EXPECT_EQ(out.back(), '\n');
    // The first newline is also the last character, so the report is exactly one line.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    // xdotool prints the id of each window it finds, so empty output means there is none.
    EXPECT_EQ(x_->xdotool({"search", "--class", "pembol"}).out, "") << "a window was left behind";
}

// In the last two rows the display can be reached, but SDL is told to use a driver that shows no
// window. The program must report that as an error and not run on unseen.
INSTANTIATE_TEST_SUITE_P(
    Ways, NoDisplayTest,
    ::testing::Values(NoDisplay{"DisplayUnset", {{"DISPLAY", std::nullopt}}},
                      NoDisplay{"NoServerThere", {{"DISPLAY", ":4711"}}},
                      NoDisplay{"OffscreenDriver", {{"DISPLAY", "@"}, {"SDL_VIDEODRIVER", "offscreen"}}},
                      NoDisplay{"DummyDriver", {{"DISPLAY", "@"}, {"SDL_VIDEODRIVER", "dummy"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ idle

// utime + stime of a process, in seconds.
double cpu_seconds(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The second field is the command name in parentheses, which may itself hold spaces or
    // parentheses. Cutting after the last ')' and the space behind it makes the state, field 3,
    // the first one read.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    // The counter follows the numbering of the stat fields, which is why it starts at 3: utime is
    // field 14 and stime field 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    // Both times are in clock ticks; at 100 ticks a second, 250 ticks are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(WindowTest, WaitingForAClickUsesUnderOnePercentOfACore) {
    start_server();
    start_pembol(picture_folder());
    ASSERT_TRUE(shows(colouring_screen(test_picture())));
    const pid_t pid = pembol_->process().pid();
    // Taken after the screen is complete, so the cost of starting and drawing is left out.
    const double before = cpu_seconds(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(5s);
    const double used = cpu_seconds(pid) - before;
    // The sleep can last longer than asked, so the share is worked out from the time that really
    // passed.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("idle: %.3f s of processor time in %.2f s (%.2f %% of a core)\n", used, seconds, 100 * used / seconds);
    EXPECT_LT(used / seconds, 0.01) << used << " s of processor time in " << seconds << " s";
    // A program that had ended would use no time either, so the low figure counts only if it is
    // still running.
    EXPECT_TRUE(pembol_->process().running());
}

// ------------------------------------------------------------ window changes

TEST_F(WindowTest, ResizedWindowKeepsTheScreenCentredAtAWholeScale) {
    start_server(2000, 1500);
    start_pembol(picture_folder());
    Screen want = colouring_screen(test_picture());
    ASSERT_TRUE(shows(want));
    // Each size: the screen at the largest whole scale, centred, black around
    // (the capture checks both); clicks map through the borders and the scale.
    struct Step {
        int w, h, scale;
        int colour;
        std::pair<int, int> where;
    };
    // The smaller of the two whole quotients is the scale: 1920 x 1000 has room for three screens
    // across but two down, so 2. At 1500 x 1100 the scale is also 2, with borders of (1500 - 1280)
    // / 2 = 110 and (1100 - 960) / 2 = 70.
    for (Step step : {Step{1000, 700, 1, 4, kInA}, Step{1500, 1100, 2, 9, kInB}, Step{1920, 1000, 2, 12, kInD},
                      Step{640, 480, 1, 13, kOutside}}) {
        SCOPED_TRACE(std::to_string(step.w) + "x" + std::to_string(step.h));
        pembol_->resize(step.w, step.h);
        // Checks the test's own arithmetic against the table first, so that a wrong placement is
        // not blamed on the program.
        ASSERT_EQ(placement_for(step.w, step.h).scale, step.scale);
        // The clicks wait until the program has drawn itself at the new size; sent earlier, they
        // could meet the old layout.
        ASSERT_TRUE(shows(want));
        ASSERT_TRUE(click({swatch(step.colour), step.where}));
        picked(want, static_cast<std::uint8_t>(step.colour));
        fill(want, step.where, static_cast<std::uint8_t>(step.colour));
        ASSERT_TRUE(shows(want));
    }
}

// Without a window manager nothing holds a window to the screen: a storm of
// resizes, many of them far larger than the screen, leaves the window no
// larger than the screen, showing the colouring at its place.
TEST_F(WindowTest, AStormOfResizesLeavesTheWindowNoLargerThanTheScreen) {
    start_server(1280, 1024);
    start_pembol(picture_folder());
    Screen want = colouring_screen(test_picture());
    ASSERT_TRUE(shows(want));
    const std::pair<int, int> sizes[] = {{4000, 1}, {1, 4000}, {700, 500}, {5000, 3000}, {640, 480},
                                         {4000, 1}, {2000, 900}, {1280, 1024}, {3000, 1}, {4000, 1}};
    for (int round = 0; round < 20; ++round)
        for (const auto& [w, h] : sizes) pembol_->resize_unsynced(w, h);
    pembol_->resize(4000, 1);
    const auto end = Clock::now() + 10s;
    WindowInfo w = pembol_->info();
    while ((w.width > 1280 || w.height > 1024) && Clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        w = pembol_->info();
    }
    EXPECT_LE(w.width, 1280) << w.width << "x" << w.height;
    EXPECT_LE(w.height, 1024) << w.width << "x" << w.height;
    // Given a size the screen holds, the colouring goes on and shows.
    pembol_->resize(1000, 700);
    ASSERT_TRUE(shows(want));
    ASSERT_TRUE(click({swatch(9), kInA}));
    picked(want, 9);
    fill(want, kInA, 9);
    EXPECT_TRUE(shows(want));
}

TEST_F(WindowTest, UncoveredWindowIsDrawnAgain) {
    start_server();
    start_pembol(picture_folder());
    Screen want = colouring_screen(test_picture());
    ASSERT_TRUE(click({swatch(6), kInA}));
    fill(want, kInA, 6);
    picked(want, 6);
    ASSERT_TRUE(shows(want));
    // Another window over all of it for a moment, then gone again.
    x_->cover_screen(300ms);
    // cover_screen returns only after the covering window is gone. The model has not changed, so
    // whatever the cover wiped out must be back without any new input.
    EXPECT_TRUE(shows(want));
}

// ------------------------------------------------------------ the pointer

struct Focus {
    const char* name;
    bool focused;
};

void PrintTo(const Focus& f, std::ostream* os) { *os << f.name; }

class PointerTest : public WindowTest, public ::testing::WithParamInterface<Focus> {};

// Placing the pointer (the chooser places it at (260, 265), the colour bar at
// (320, 220)) moves the system cursor only while the window has the focus.
TEST_P(PointerTest, PlacedPointerMovesTheCursorOnlyWithTheFocus) {
    start_server();
    start_pembol(picture_folder(true, true));
    ASSERT_TRUE(shows(colouring_screen(test_picture())));
    ASSERT_TRUE(click({{100, 100}}));  // the cursor is inside the window
    // No wait for the focus change: focus() returns once the X server has
    // made it, so its focus event reaches the program before the events of
    // the click below, and SDL takes them in that order.
    pembol_->focus(GetParam().focused);

    auto cursor_at = [&](std::pair<int, int> want) {
        const auto end = Clock::now() + 5s;
        while (pembol_->pointer() != want && Clock::now() < end) std::this_thread::sleep_for(20ms);
        return pembol_->pointer() == want;
    };
    ASSERT_TRUE(click({kChoose}));
    Screen chooser_cleared;  // the chooser blanks the bar row 475
    const auto end = Clock::now() + 10s;
    std::string problem;
    while (Clock::now() < end) {
        if (pembol_->capture(chooser_cleared, problem) && chooser_cleared.at(5, 475) == kBlack) break;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(chooser_cleared.at(5, 475), kBlack) << "the chooser did not open";
    // The program shows a frame only when it next waits for input, and the
    // chooser waits only after it placed the pointer; SDL sends a placement
    // to the X server and waits for it. So once the chooser is on screen, a
    // placement the program made has reached the server: no wait is needed
    // to see that there was none.
    if (GetParam().focused) {
        EXPECT_TRUE(cursor_at(pembol_->window_point(260, 265)));
    } else {
        EXPECT_EQ(pembol_->pointer(), pembol_->window_point(kChoose.first, kChoose.second));
    }
    ASSERT_TRUE(click({kChooserReturn}));
    ASSERT_TRUE(shows(colouring_screen(test_picture())));
    // The colour bar, too, places the pointer before the program waits.
    if (GetParam().focused) {
        EXPECT_TRUE(cursor_at(pembol_->window_point(320, 220)));
    } else {
        EXPECT_EQ(pembol_->pointer(), pembol_->window_point(kChooserReturn.first, kChooserReturn.second));
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, PointerTest,
                         ::testing::Values(Focus{"Focused", true}, Focus{"NotFocused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// ------------------------------------------------------------ installed

// The value of one key of a desktop entry's [Desktop Entry] group.
std::string desktop_key(const std::string& entry, const std::string& key) {
    // The "=" is part of the comparison, so a longer key that begins the same way does not match.
    // The first match wins, and a missing key gives the same empty string as an empty value.
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

TEST_F(WindowTest, InstalledDesktopEntryStartsTheColouringBookInThePicturesFolder) {
    TempFolder prefix;
    Child::Options quiet;
    // Installing into a fresh temporary folder means that the files checked below come from this
    // build and not from a copy already on the machine.
    CommandResult install =
        run_command({CMAKE_PROGRAM, "--install", BUILD_DIR, "--prefix", prefix.path()}, quiet, 120s);
    ASSERT_EQ(install.code, 0) << install.out;
    const std::string entry = read_file(prefix.file("share/applications/pembol.desktop"));
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(desktop_key(entry, "Type"), "Application");
    const std::string exec = desktop_key(entry, "Exec"), path = desktop_key(entry, "Path");
    EXPECT_EQ(exec, prefix.file("bin/pembol"));
    // Path is the working directory a desktop sets before it runs Exec, and the program is started
    // in it below, beside default.sdf and menu1.mnu.
    EXPECT_EQ(path, prefix.file("share/pembol/pictures"));
    // Must equal the window's class, which StartupTest checks, for a desktop to tie the window to
    // this entry.
    EXPECT_EQ(desktop_key(entry, "StartupWMClass"), "pembol");
    for (const char* name : {"default.sdf", "menu1.mnu"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path + "/" + name)) << name;

    // Started the way a desktop menu starts it: the colour bar under the
    // bundled start-up picture.
    start_server();
    // The empty environment map is there only to reach the binary argument, which names the
    // installed program instead of the built one.
    pembol_ = std::make_unique<Pembol>(*x_, path, std::map<std::string, std::optional<std::string>>{}, exec);
    ASSERT_NE(pembol_->find_window(), 0u) << pembol_->output();
    // Only the rows from 399 down are compared with this screen. The bundled picture above them
    // differs from the test picture.
    const Screen bar = colouring_screen(test_picture());
    Screen got;
    std::string problem;
    bool same = false;
    // The pause is in the loop's step, so it also follows a failed capture that goes on with
    // `continue`. One differing pixel clears `same` and leads to another capture.
    for (auto end = Clock::now() + 10s; !same && Clock::now() < end; std::this_thread::sleep_for(50ms)) {
        if (!pembol_->capture(got, problem)) continue;
        same = true;
        for (int y = 399; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) same = same && got.at(x, y) == bar.at(x, y);
    }
    EXPECT_TRUE(same) << problem;
    pembol_->close_window();
    EXPECT_EQ(exit_code(), std::optional<int>(0));
}

}  // namespace
}  // namespace e2e
