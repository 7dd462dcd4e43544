// The colouring's history and the command keys: the history on its own (exact
// states back and forth, steps dropped after an undo, its limits), and the real
// program on scripted input, where a script with undo and redo must leave the
// very frame that the same script without the taken-back steps leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "program/GLOBALS.h"
#include "format/palette.h"
#include "dos/frame.h"
#include "harness.h"
#include "dos/backend.h"
#include "dos/hooks.h"
#include "book/start.h"
#include "colourings/history.h"
#include "keeping/keep.h"
#include "dos/reset.h"
#include "png/png_writer.h"

namespace {

using commands::Command;
using colourings::History;
using platform::kPictureBytes;
using Frame = std::vector<std::uint8_t>;

constexpr std::size_t kFrameBytes = std::size_t{platform::kScreenWidth} * platform::kScreenHeight;

// A frame with rectangles of colour painted on a white page.
Frame paint(Frame f, int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) f[static_cast<std::size_t>(y) * 640 + x] = c;
    return f;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool same_picture_rows(const Frame& a, const std::uint8_t* b) { return std::memcmp(a.data(), b, kPictureBytes) == 0; }

TEST(History, UndoAndRedoWalkTheStatesExactlyAndLeaveTheBarAlone) {
    History h;
    std::mt19937 rng(7);
    // Fills of random rectangles, and some pixels of noise, over a white page.
    std::vector<Frame> states{Frame(kFrameBytes, 15)};
    for (int i = 0; i < 30; ++i) {
        Frame next = states.back();
        const int x0 = static_cast<int>(rng() % 600), y0 = static_cast<int>(rng() % 380);
        next = paint(next, x0, y0, x0 + static_cast<int>(rng() % 40), y0 + static_cast<int>(rng() % 20),
                     static_cast<std::uint8_t>(rng() % 16));
        for (int k = 0; k < 50; ++k) next[rng() % kPictureBytes] = static_cast<std::uint8_t>(rng() % 16);
        states.push_back(next);
    }
    for (const Frame& s : states) h.at_click_wait(s.data());
    ASSERT_EQ(h.undo_steps(), states.size() - 1);

    Frame shown = states.back();
    std::fill(shown.begin() + kPictureBytes, shown.end(), 7);  // the bar, which undo must not touch
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(h.undo(shown.data()));
        ASSERT_TRUE(same_picture_rows(states[i], shown.data())) << "after undo to state " << i;
        // Waiting for a click on the restored frame records nothing new.
        h.at_click_wait(shown.data());
    }
    EXPECT_FALSE(h.undo(shown.data()));
    EXPECT_TRUE(std::all_of(shown.begin() + kPictureBytes, shown.end(), [](std::uint8_t c) { return c == 7; }));
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(h.redo(shown.data()));
        ASSERT_TRUE(same_picture_rows(states[i], shown.data())) << "after redo to state " << i;
    }
    EXPECT_FALSE(h.redo(shown.data()));
}

TEST(History, AChangeAfterAnUndoDropsTheStepsTakenBack) {
    History h;
    const Frame a(kFrameBytes, 15), b = paint(a, 10, 10, 50, 50, 4), c = paint(b, 100, 100, 150, 150, 2);
    const Frame d = paint(a, 200, 20, 300, 80, 9);
    h.at_click_wait(a.data());
    h.at_click_wait(b.data());
    h.at_click_wait(c.data());
    Frame shown = c;
    ASSERT_TRUE(h.undo(shown.data()));
    ASSERT_TRUE(h.undo(shown.data()));
    ASSERT_TRUE(same_picture_rows(a, shown.data()));
    h.at_click_wait(d.data());  // a new fill on the first state
    EXPECT_EQ(h.redo_steps(), 0u);
    shown = d;
    EXPECT_FALSE(h.redo(shown.data()));
    ASSERT_TRUE(h.undo(shown.data()));
    EXPECT_TRUE(same_picture_rows(a, shown.data()));
}

TEST(History, WholeScreenClearsStartAfreshAndTheChooserRecordsNothing) {
    History h;
    const Frame a(kFrameBytes, 15), b = paint(a, 10, 10, 50, 50, 4);
    h.at_click_wait(a.data());
    h.at_click_wait(b.data());
    ASSERT_EQ(h.undo_steps(), 1u);
    h.screen_cleared();  // the chooser opens
    EXPECT_FALSE(h.on_colouring_screen());
    EXPECT_EQ(h.undo_steps(), 0u);
    Frame chooser = paint(Frame(kFrameBytes, 0), 0, 0, 320, 200, 3);
    h.at_click_wait(chooser.data());
    h.at_click_wait(paint(chooser, 20, 240, 120, 255, 15).data());
    EXPECT_FALSE(h.undo(chooser.data()));
    EXPECT_EQ(chooser, paint(Frame(kFrameBytes, 0), 0, 0, 320, 200, 3));
    h.screen_cleared();  // the chooser closes; the chosen picture comes
    EXPECT_TRUE(h.on_colouring_screen());
    h.at_click_wait(a.data());
    Frame shown = a;
    EXPECT_FALSE(h.undo(shown.data()));
    h.at_click_wait(b.data());
    shown = b;
    ASSERT_TRUE(h.undo(shown.data()));
    EXPECT_TRUE(same_picture_rows(a, shown.data()));
}

TEST(History, KeepsOverAHundredStepsOfFillsInLittleMemory) {
    History h;
    Frame f(kFrameBytes, 15);
    std::vector<Frame> states{f};
    h.at_click_wait(f.data());
    // 300 fills, each of a large area, alternating colours.
    for (int i = 0; i < 300; ++i) {
        f = paint(f, (i * 37) % 500, (i * 23) % 300, (i * 37) % 500 + 139, (i * 23) % 300 + 99,
                  static_cast<std::uint8_t>(1 + i % 15));
        states.push_back(f);
        h.at_click_wait(f.data());
    }
    EXPECT_EQ(h.undo_steps(), 300u);
    EXPECT_LT(h.bytes_used(), std::size_t{8} << 20);
    for (int i = 299; i >= 0; --i) ASSERT_TRUE(h.undo(f.data()));
    EXPECT_TRUE(same_picture_rows(states.front(), f.data()));
}

TEST(History, DropsTheOldestStepsAtItsLimits) {
    History h;
    std::mt19937 rng(3);
    Frame f(kFrameBytes, 15);
    h.at_click_wait(f.data());
    // Noise over the whole picture: each step is large, so the budget rules.
    for (int i = 0; i < 60; ++i) {
        for (std::size_t k = 0; k < kPictureBytes; ++k) f[k] = static_cast<std::uint8_t>(rng() % 16);
        h.at_click_wait(f.data());
    }
    EXPECT_GT(h.undo_steps(), 0u);
    EXPECT_LT(h.undo_steps(), 60u);
    EXPECT_LT(h.bytes_used(), std::size_t{8} << 20);
    // What is left still walks back exactly: the last step leads to the state before.
    const Frame last = f;
    ASSERT_TRUE(h.undo(f.data()));
    ASSERT_TRUE(h.redo(f.data()));
    EXPECT_TRUE(same_picture_rows(last, f.data()));

    History many;
    Frame g(kFrameBytes, 15);
    many.at_click_wait(g.data());
    for (std::size_t i = 0; i < History::kMaxSteps + 20; ++i) {
        g[i % kPictureBytes] ^= 1;
        many.at_click_wait(g.data());
    }
    EXPECT_EQ(many.undo_steps(), History::kMaxSteps);
}

// ------------------------------------------------------------ the real program

// Ctrl and the letter as the BIOS hands them out (scan code high, ASCII low).
constexpr std::uint16_t kCtrlZ = 0x2C1A, kCtrlY = 0x1519, kCtrlS = 0x1F13, kEsc = 0x011B, kF11 = 0x8500;

// Screen points: the left room, the right room, the box in the right room.
constexpr int kLeft[2] = {100, 200}, kRight[2] = {340, 20}, kBox[2] = {480, 200};

class CommandTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        install_default(test_page());
        // The chooser's artwork, and a second picture for it to list.
        test::PictureFile::of_pixels(test_page().px).write(path("menu1.mnu"));
        test::Canvas other = test_page();
        other.fill(20, 20, 60, 60, 0);
        test::PictureFile::of_pixels(other.px).write(path("other.sdf"));
        if (const char* h = std::getenv("HOME")) saved_home_ = h;
        setenv("HOME", folder().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        if (saved_home_.empty()) unsetenv("HOME");
        else setenv("HOME", saved_home_.c_str(), 1);
        ProgramTest::TearDown();
    }
    std::string saved_home_;

    // One step of a script.
    struct Step {
        enum Kind { Click, Cmd, Close } kind;
        int x = 0, y = 0;
        Command command = Command::Undo;
        std::uint16_t key = 0;
        bool repeat = false;  // a held key's repeat
    };
    static Step click(const int p[2]) { return {Step::Click, p[0], p[1]}; }
    static Step click(int x, int y) { return {Step::Click, x, y}; }
    static Step cmd(Command c, std::uint16_t key) { return {Step::Cmd, 0, 0, c, key}; }
    static Step held(Command c, std::uint16_t key) { return {Step::Cmd, 0, 0, c, key, true}; }
    static Step close() { return {Step::Close}; }

    // Runs the program on the steps, then the quit button (unless the window
    // was closed); the frame it left.
    Frame run_steps(const std::vector<Step>& steps) {
        pembol_reset();
        platform::reset_all();
        for (const Step& s : steps) {
            if (s.kind == Step::Click) screen().click(s.x, s.y);
            else if (s.kind == Step::Cmd) screen().command(s.command, s.key, s.repeat);
            else screen().quit();
        }
        if (steps.empty() || steps.back().kind != Step::Close) screen().click(600, 440);
        EXPECT_EQ(run_program(), 0);
        // The pictures kept are written off the program's thread.
        EXPECT_TRUE(keeping::wait_for_kept_pictures(keeping::kKeepEndWaitMs));
        return Frame(platform::frame(), platform::frame() + kFrameBytes);
    }
};

struct Equivalence {
    const char* name;
    std::vector<int> with;     // indexes into the step table below
    std::vector<int> without;  // the same without the steps taken back
};

void PrintTo(const Equivalence& e, std::ostream* os) { *os << e.name; }

class CommandEquivalence : public CommandTest, public ::testing::WithParamInterface<Equivalence> {};

// Steps by number: 0 pick red, 1 fill left, 2 fill right, 3 fill box, 4 SIL,
// 5 undo, 6 redo (Ctrl+Y), 7 redo (Ctrl+Shift+Z), 8 pick blue, 9 RESIM SEC,
// 10 the chooser's return, 11 the chooser's second name, 12 keep, 13 the
// window closed (the program ends on the screen it shows), 14 undo from a held
// key's repeat, 15 full screen (F11).
TEST_P(CommandEquivalence, LeavesTheFrameOfTheScriptWithoutTheStepsTakenBack) {
    const std::vector<Step> table = {
        click(102, 445), click(kLeft), click(kRight), click(kBox), click(460, 440),
        cmd(Command::Undo, kCtrlZ), cmd(Command::Redo, kCtrlY), cmd(Command::Redo, kCtrlZ),
        click(77, 445), click(530, 440), click(345, 425), click(100, 262), cmd(Command::Keep, kCtrlS), close(),
        held(Command::Undo, kCtrlZ), cmd(Command::ToggleFullScreen, kF11),
    };
    auto steps = [&](const std::vector<int>& numbers) {
        std::vector<Step> out;
        for (int n : numbers) out.push_back(table[static_cast<std::size_t>(n)]);
        return out;
    };
    const Frame got = run_steps(steps(GetParam().with));
    const Frame want = run_steps(steps(GetParam().without));
    EXPECT_TRUE(got == want) << "the frames differ";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CommandEquivalence,
    ::testing::Values(
        Equivalence{"UndoTakesBackTheLastFill", {0, 1, 2, 5}, {0, 1}},
        Equivalence{"UndoTwiceTakesBackTwoFills", {0, 1, 2, 3, 5, 5}, {0, 1}},
        Equivalence{"RedoPutsTheFillBack", {0, 1, 2, 5, 6}, {0, 1, 2}},
        Equivalence{"ShiftZPutsItBackToo", {0, 1, 2, 5, 5, 7, 7}, {0, 1, 2}},
        Equivalence{"UndoTakesBackTheWipe", {0, 1, 2, 4, 5}, {0, 1, 2}},
        Equivalence{"RedoWipesAgain", {0, 1, 2, 4, 5, 6}, {0, 1, 2, 4}},
        Equivalence{"AClickAfterAnUndoFillsAsOnThatFrame", {0, 1, 5, 8, 1}, {0, 8, 1}},
        Equivalence{"AFillAfterAnUndoDropsTheStepsTakenBack", {0, 1, 2, 5, 3, 6, 6}, {0, 1, 3}},
        Equivalence{"PickingAColourIsNoStep", {0, 1, 8, 5}, {8}},
        Equivalence{"NothingToTakeBackDoesNothing", {5, 5, 0, 1, 6}, {0, 1}},
        Equivalence{"TheHistoryStartsAfreshWithAPictureFromTheChooser", {0, 1, 9, 10, 5, 5}, {0, 1, 9, 10}},
        Equivalence{"UndoDoesNothingOnTheChooser", {0, 1, 9, 11, 5, 5, 13}, {0, 1, 9, 11, 13}},
        Equivalence{"UndoStillWorksUntilTheChooserOpens", {0, 1, 2, 5, 13}, {0, 1, 13}},
        Equivalence{"KeepingChangesNothingOnTheScreen", {0, 1, 12, 2}, {0, 1, 2}},
        Equivalence{"AHeldUndoKeyTakesBackStepAfterStep", {0, 1, 2, 3, 5, 14, 14}, {0}},
        Equivalence{"FullScreenChangesNothingOnTheScreen", {0, 1, 15, 2, 15}, {0, 1, 2}}),
    [](const ::testing::TestParamInfo<Equivalence>& info) { return std::string(info.param.name); });

// How many whole-screen clears the device has published since the process began.
int whole_screen_clears() {
    static int count = 0;
    static const bool subscribed = (platform::device_hooks().screen_cleared.subscribe([] { ++count; }), true);
    (void)subscribed;
    return count;
}

struct ClearCase {
    const char* name;
    std::vector<int> steps;  // indexes into the step table below
    int clears;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearRule : public CommandTest, public ::testing::WithParamInterface<ClearCase> {};

// The rule the history follows the screens by: the program clears the whole
// screen exactly twice for each visit of the chooser (on opening it and on
// closing it) and at no other time. Steps: 0 pick red, 1 fill left, 2 SIL,
// 3 RESIM SEC, 4 the chooser's second name, 5 the chooser's return.
TEST_P(ClearRule, TheProgramClearsTheWholeScreenTwiceForEachChooserVisit) {
    const std::vector<Step> table = {click(102, 445), click(kLeft),      click(460, 440),
                                     click(530, 440), click(100, 262), click(345, 425)};
    std::vector<Step> steps;
    for (int n : GetParam().steps) steps.push_back(table[static_cast<std::size_t>(n)]);
    const int before = whole_screen_clears();
    run_steps(steps);
    EXPECT_EQ(whole_screen_clears() - before, GetParam().clears);
    EXPECT_TRUE(colourings::history().on_colouring_screen());
}

INSTANTIATE_TEST_SUITE_P(
    Visits, ClearRule,
    ::testing::Values(ClearCase{"NoneOnTheColouringScreen", {0, 1, 2, 0, 1}, 0},
                      ClearCase{"TwoForAVisitThatReturns", {0, 1, 3, 5}, 2},
                      ClearCase{"TwoForAVisitThatPicksAnotherPicture", {3, 4, 4, 5, 1}, 2},
                      ClearCase{"FourForTwoVisits", {3, 5, 0, 1, 3, 4, 5}, 4}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, AHundredAndFiftyFillsAllComeBack) {
    std::vector<Step> steps;
    // Fill the three regions over and over in changing colours, then take all back.
    for (int i = 0; i < 150; ++i) {
        steps.push_back(click(52 + 25 * (i % 15), 445));
        steps.push_back(click(i % 3 == 0 ? kLeft : i % 3 == 1 ? kRight : kBox));
    }
    const std::size_t picks_end = steps.size();
    for (int i = 0; i < 150; ++i) steps.push_back(cmd(Command::Undo, kCtrlZ));
    const Frame got = run_steps(steps);
    // The same colour picks without the fills: the bar shows the last pick.
    std::vector<Step> picks;
    for (std::size_t i = 0; i < picks_end; i += 2) picks.push_back(steps[i]);
    EXPECT_TRUE(got == run_steps(picks));
}

TEST_F(CommandTest, KeepWritesThePictureRowsOnceAndNeverOverAnotherFile) {
    const Frame shown = run_steps({click(102, 445), click(kLeft), cmd(Command::Keep, kCtrlS),
                                   cmd(Command::Keep, kCtrlS)});
    const std::string kept = folder() + "/Pictures/pembol";
    // Written off the window's thread, each told when it is done.
    EXPECT_TRUE(screen().notices().empty());
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(kept)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& f : files) {
        EXPECT_EQ(f.rfind("default-", 0), 0u) << f;
        EXPECT_EQ(f.substr(f.size() - 4), ".png") << f;
    }
    EXPECT_NE(files[0], files[1]);
    ASSERT_EQ(screen().posted_notices().size(), 2u);
    EXPECT_NE(screen().posted_notices()[0].find(kept + "/default-"), std::string::npos) << screen().posted_notices()[0];
    // Both files hold the picture rows as shown (the quit click draws nothing);
    // the PNG writer's tests read such files back with libpng.
    const std::vector<std::uint8_t> want =
        png::png_indexed(shown.data(), 640, 400, 640, sdfformat::kPalette.data(), 16);
    EXPECT_TRUE(read_bytes(kept + "/" + files[0]) == want);
    EXPECT_TRUE(read_bytes(kept + "/" + files[1]) == want);
    // Compressed: the coloured house is a few kilobytes, not the 128 KB of its rows.
    EXPECT_LT(want.size(), 16u * 1024) << "a kept PNG of " << want.size() << " bytes";
}

// What the app that takes kept pictures its own way (as the browser's does) was given.
struct Taken {
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> pngs;
};
Taken g_taken;

bool take_as_download(const std::string& name, const std::vector<std::uint8_t>& png, std::string& where) {
    g_taken.names.push_back(name);
    g_taken.pngs.push_back(png);
    where = "the downloads";
    return true;
}

// A backend whose app takes kept pictures its own way, while it lives.
class TakingBackend : public platform::HeadlessBackend {
public:
    TakingBackend() {
        g_taken = {};
        book::Host host;
        host.keep = take_as_download;
        book::attach_host(host);
    }
    ~TakingBackend() override { book::attach_host({}); }
    std::vector<std::string>& names = g_taken.names;
    std::vector<std::vector<std::uint8_t>>& pngs = g_taken.pngs;
};

TEST_F(CommandTest, ABackendCanTakeTheKeptPictureItsOwnWay) {
    TakingBackend taking;
    platform::set_backend(&taking);
    taking.click(102, 445).click(kLeft[0], kLeft[1]).command(Command::Keep, kCtrlS).click(600, 440);
    EXPECT_EQ(run_program(), 0);
    platform::set_backend(&screen());
    ASSERT_EQ(taking.names.size(), 1u);
    EXPECT_EQ(taking.names[0].rfind("default-", 0), 0u) << taking.names[0];
    EXPECT_TRUE(taking.pngs[0] == png::png_indexed(platform::frame(), 640, 400, 640, sdfformat::kPalette.data(), 16));
    ASSERT_EQ(taking.notices().size(), 1u);
    EXPECT_EQ(taking.notices()[0], "picture kept as the downloads");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/Pictures"));
}

// The desktop's Ctrl+S and the page's Keep of the same colouring give the
// same file: the clean house of the bundled pictures, kept into the folder
// and taken as the browser's app takes it, byte for byte.
TEST_F(CommandTest, TheKeptFileAndTheDownloadAreTheSameBytes) {
    std::filesystem::copy_file(std::string(PEMBOL_PICTURES_DIR) + "/default.sdf", path("default.sdf"),
                               std::filesystem::copy_options::overwrite_existing);
    screen().command(Command::Keep, kCtrlS).click(600, 440);
    EXPECT_EQ(run_program(), 0);
    ASSERT_TRUE(keeping::wait_for_kept_pictures(keeping::kKeepEndWaitMs));  // written off the program's thread
    const std::string kept = folder() + "/Pictures/pembol";
    ASSERT_TRUE(std::filesystem::is_directory(kept));
    const auto file = *std::filesystem::directory_iterator(kept);

    pembol_reset();
    platform::reset_all();
    TakingBackend taking;
    platform::set_backend(&taking);
    taking.command(Command::Keep, kCtrlS).click(600, 440);
    EXPECT_EQ(run_program(), 0);
    platform::set_backend(&screen());
    ASSERT_EQ(taking.pngs.size(), 1u);
    EXPECT_TRUE(read_bytes(file.path().string()) == taking.pngs[0]);
    EXPECT_EQ(taking.names[0].rfind("default-", 0), 0u) << taking.names[0];
}

// The downloads have no folder to look into: keeps within one second still
// get names of their own.
TEST_F(CommandTest, KeepsTakenByTheBackendNeverShareAName) {
    TakingBackend taking;
    platform::set_backend(&taking);
    taking.click(102, 445).click(kLeft[0], kLeft[1]);
    for (int i = 0; i < 3; ++i) taking.command(Command::Keep, kCtrlS);
    taking.click(600, 440);
    EXPECT_EQ(run_program(), 0);
    platform::set_backend(&screen());
    ASSERT_EQ(taking.names.size(), 3u);
    const std::set<std::string> names(taking.names.begin(), taking.names.end());
    EXPECT_EQ(names.size(), 3u) << taking.names[0] << " " << taking.names[1] << " " << taking.names[2];
    for (const std::string& name : taking.names) EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
}

TEST_F(CommandTest, KeepDoesNothingOnTheChooser) {
    run_steps({click(530, 440), cmd(Command::Keep, kCtrlS), click(345, 425)});
    EXPECT_FALSE(std::filesystem::exists(folder() + "/Pictures"));
    EXPECT_TRUE(screen().notices().empty());
}

TEST_F(CommandTest, AtAKeyWaitTheCommandKeyReachesTheProgram) {
    // No picture: the failure message waits for a key, and Ctrl+Z is that key
    // (a swallowed key would leave the program waiting on a dry script).
    std::filesystem::remove(path("default.sdf"));
    pembol_reset();
    platform::reset_all();
    screen().command(Command::Undo, kCtrlZ);
    EXPECT_EQ(run_program(), 255);
    EXPECT_FALSE(std::filesystem::exists(folder() + "/Pictures"));
}

TEST_F(CommandTest, AHeldKeepKeyKeepsThePictureOnce) {
    run_steps({click(102, 445), click(kLeft), cmd(Command::Keep, kCtrlS), held(Command::Keep, kCtrlS),
               held(Command::Keep, kCtrlS)});
    const std::filesystem::directory_iterator kept(folder() + "/Pictures/pembol");
    EXPECT_EQ(std::distance(begin(kept), end(kept)), 1);
}

TEST_F(CommandTest, FullScreenSwitchesAtEveryWaitAndIsNoKey) {
    run_steps({cmd(Command::ToggleFullScreen, kF11), held(Command::ToggleFullScreen, kF11)});
    EXPECT_EQ(screen().toggled_full_screen(), 1);
    EXPECT_TRUE(screen().full_screen());
    // At the key wait of the failure message the program goes on waiting: only
    // the space bar after F11 ends it.
    std::filesystem::remove(path("default.sdf"));
    pembol_reset();
    platform::reset_all();
    screen().command(Command::ToggleFullScreen, kF11).key(0x39, ' ');
    EXPECT_EQ(run_program(), 255);
    EXPECT_EQ(screen().toggled_full_screen(), 2);
    EXPECT_EQ(screen().events_left(), 0u);
}

TEST_F(CommandTest, EscapeOutsideFullScreenLeavesNothing) {
    run_steps({cmd(Command::LeaveFullScreen, kEsc)});
    EXPECT_EQ(screen().left_full_screen(), 0);
}

TEST_F(CommandTest, EscapeInFullScreenLeavesItAtAClickWaitAndIsAKeyAtAKeyWait) {
    screen().set_full_screen(true);
    run_steps({cmd(Command::LeaveFullScreen, kEsc)});
    EXPECT_EQ(screen().left_full_screen(), 1);
    EXPECT_FALSE(screen().full_screen());
    std::filesystem::remove(path("default.sdf"));
    pembol_reset();
    platform::reset_all();
    screen().set_full_screen(true);
    screen().command(Command::LeaveFullScreen, kEsc);
    EXPECT_EQ(run_program(), 255);
    EXPECT_EQ(screen().left_full_screen(), 1);
}

}  // namespace
