// Kept colourings in the real window: a colouring comes back with one Ctrl+Z
// after the program was quit or killed, after the chooser showed another
// picture in between, never for a picture file that changed, and a damaged
// record or a state folder that cannot be written leave the book working
// with one line on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "colourings/colouring_record.h"
#include "session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A white page with three outlined regions, and one more for a changed file.
std::vector<std::uint8_t> page(bool changed = false) {
    support::Image p = support::page();
    p.outline(20, 20, 100, 100, kBlack);
    p.outline(150, 50, 300, 180, kBlack);
    p.outline(120, 130, 140, 190, kBlack);
    if (changed) p.outline(30, 140, 90, 190, kBlack);
    return p.px;
}
// Another picture, for the chooser: two regions.
std::vector<std::uint8_t> other_page() {
    support::Image p = support::page();
    p.outline(40, 40, 200, 150, kBlack);
    p.outline(220, 20, 300, 90, kBlack);
    return p.px;
}
constexpr std::pair<int, int> kA{120, 120}, kB{400, 200}, kC{260, 320};

// The colouring screen of `pic` after fills with these colours at these points.
Screen coloured(const std::vector<std::uint8_t>& pic, const std::vector<std::pair<std::pair<int, int>, int>>& fills,
                bool bar_picked) {
    Screen s = colouring_screen(pic);
    for (const auto& [at, c] : fills) fill(s, at, static_cast<std::uint8_t>(c));
    if (bar_picked && !fills.empty()) picked(s, static_cast<std::uint8_t>(fills.back().second));
    return s;
}
// The fresh screen with the picture rows of `rows` (what an undo writes back:
// the bar stays as it is).
Screen with_rows(Screen bar, const Screen& rows) {
    std::copy(rows.px.begin(), rows.px.begin() + kWidth * 400, bar.px.begin());
    return bar;
}

const std::vector<std::pair<std::pair<int, int>, int>> kThreeFills{{kA, 4}, {kB, 9}, {kC, 12}};

class StoreTest : public WindowSession {
protected:
    void SetUp() override {
        write_picture(folder_.file("default.sdf"), page());
        start_server();
    }
    void start(std::map<std::string, std::optional<std::string>> env = {}, const std::string& binary = PEMBOL_BINARY,
               const std::vector<std::string>& args = {}) {
        env.emplace("XDG_STATE_HOME", state_.path());
        pembol_ = std::make_unique<Pembol>(*x_, folder_.path(), env, binary, args);
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came: " << pembol_->errors();
    }
    // Picks each colour and fills at each point, waiting for each result.
    void colour(const std::vector<std::uint8_t>& pic, const std::vector<std::pair<std::pair<int, int>, int>>& fills) {
        for (std::size_t i = 1; i <= fills.size(); ++i) {
            ASSERT_TRUE(click({swatch(fills[i - 1].second), fills[i - 1].first}));
            ASSERT_TRUE(shows(coloured(pic, {fills.begin(), fills.begin() + static_cast<std::ptrdiff_t>(i)}, true)));
        }
    }
    ::testing::AssertionResult key(const std::string& name) {
        return pembol_->key(name) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xdotool key " << name;
    }
    // A window's one fill of the house, kept as CIK ends it: `record` is the
    // one record it leaves.
    void keep_one_colouring(std::string& record) {
        start();
        colour(page(), {{kA, 4}});
        ASSERT_TRUE(click({kCik}));
        ASSERT_EQ(exit_code(), 0);
        const std::vector<std::string> files = records();
        ASSERT_EQ(files.size(), 1u);
        record = files[0];
    }
    // The record files in the state folder.
    std::vector<std::string> records() const {
        std::vector<std::string> found;
        if (fs::is_directory(state_.file("pembol")))
            for (const auto& e : fs::directory_iterator(state_.file("pembol")))
                if (e.path().extension() == ".colouring") found.push_back(e.path().string());
        return found;
    }
    // Waits until the store holds a record of default.sdf whose picture rows
    // are those of `want`: what is on screen has reached the disk.
    bool stored(const Screen& want, Clock::duration limit = 10s) const {
        const auto end = Clock::now() + limit;
        do {
            for (const std::string& file : records()) {
                const std::vector<std::uint8_t> bytes = support::read_bytes(file);
                const colourings::RecordRead r = colourings::read_record(bytes.data(), bytes.size());
                if (r.record && std::equal(r.record->rows.begin(), r.record->rows.end(), want.px.begin()))
                    return true;
            }
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < end);
        return false;
    }
    int error_lines() const {
        const std::string err = pembol_->errors();
        return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
    }

    TempFolder state_;
};

// ------------------------------------------------------------ brought back

enum class End { Quit, Killed };
class RestartTest : public StoreTest, public ::testing::WithParamInterface<End> {};

TEST_P(RestartTest, ThreeFillsComeBackWithOneUndoAfterANewStart) {
    start();
    const Screen fresh = colouring_screen(page());
    ASSERT_TRUE(shows(fresh));
    colour(page(), kThreeFills);
    const Screen three = coloured(page(), kThreeFills, true);
    if (GetParam() == End::Quit) {
        ASSERT_TRUE(click({kCik}));
        EXPECT_EQ(exit_code(), 0);
    } else {
        ASSERT_TRUE(stored(three)) << "the third fill never reached the store";
        pembol_->process().signal(SIGKILL);
        EXPECT_EQ(exit_code(), -SIGKILL);
    }

    start();
    // The program's own screens are as they always were: a fresh picture.
    ASSERT_TRUE(shows(fresh));
    EXPECT_TRUE(title_has("Ctrl+Z brings back your colouring")) << pembol_->info().title;
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(fresh, three)));
    // Further back into its steps, and forward again.
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(fresh, coloured(page(), {kThreeFills[0], kThreeFills[1]}, false))));
    ASSERT_TRUE(key("ctrl+y"));
    ASSERT_TRUE(key("ctrl+y"));
    EXPECT_TRUE(shows(with_rows(fresh, fresh)));
    EXPECT_EQ(pembol_->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Ends, RestartTest, ::testing::Values(End::Quit, End::Killed),
                         [](const ::testing::TestParamInfo<End>& info) {
                             return std::string(info.param == End::Quit ? "Quit" : "Killed");
                         });

// The chooser's screen is shown: black behind the preview's name frame, whose
// right edge is white (on the colouring screen both are the white page).
bool chooser_shown(const Screen& s) { return s.at(5, 10) == kBlack && s.at(324, 10) == kWhite; }

TEST_F(StoreTest, APictureChosenAgainGetsItsOwnColouringBackNotTheOnesBetween) {
    write_picture(folder_.file("cat.sdf"), other_page());
    fs::copy_file(std::string(PICTURES_DIR) + "/menu1.mnu", folder_.file("menu1.mnu"));
    start();
    const Screen house = colouring_screen(page());
    ASSERT_TRUE(shows(house));
    colour(page(), {{kA, 4}});
    const Screen house_coloured = coloured(page(), {{kA, 4}}, false);

    // The chooser lists cat.sdf first; returning at once colours it.
    auto into_chooser = [&] {
        ASSERT_TRUE(click({kChoose}));
        const auto end = Clock::now() + 10s;
        Screen s;
        std::string problem;
        while (!(pembol_->capture(s, problem) && chooser_shown(s)) && Clock::now() < end)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(chooser_shown(s)) << "the chooser did not open";
    };
    into_chooser();
    ASSERT_TRUE(click({kChooserReturn}));
    ASSERT_TRUE(shows(colouring_screen(other_page())));
    colour(other_page(), {{kA, 10}});

    // default.sdf is the second row.
    into_chooser();
    ASSERT_TRUE(click({{40, 265}, kChooserReturn}));
    ASSERT_TRUE(shows(house));
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(house, house_coloured)));
}

// ------------------------------------------------------------ nothing brought back

TEST_F(StoreTest, AChangedPictureFileGetsNothingBack) {
    start();
    colour(page(), kThreeFills);
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(), 0);
    write_picture(folder_.file("default.sdf"), page(true));

    start();
    ASSERT_TRUE(shows(colouring_screen(page(true))));
    // The undo finds nothing to take back: the fill after it is on the fresh picture.
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(click({swatch(5), kB}));
    EXPECT_TRUE(shows(coloured(page(true), {{kB, 5}}, true)));
    EXPECT_FALSE(pembol_->info().title.find("brings back") != std::string::npos);
}

TEST_F(StoreTest, ForgetRemovesEveryKeptColouringAndSaysSo) {
    std::string record;
    ASSERT_NO_FATAL_FAILURE(keep_one_colouring(record));
    support::write_text(state_.file("pembol/notes.txt"), "not a record");
    Child::Options o;
    o.env["XDG_STATE_HOME"] = state_.path();
    const CommandResult r = run_command({PEMBOL_BINARY, "--forget"}, o);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "pembol: removed 1 kept colouring from " + state_.file("pembol") + "\n");
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(fs::exists(state_.file("pembol/notes.txt")));
}

TEST_F(StoreTest, AForgetWithAWindowOpenIsNotUndoneByItsNextFill) {
    start();
    colour(page(), {{kA, 4}, {kB, 9}});
    ASSERT_TRUE(stored(coloured(page(), {{kA, 4}, {kB, 9}}, false)));
    Child::Options o;
    o.env["XDG_STATE_HOME"] = state_.path();
    const CommandResult r = run_command({PEMBOL_BINARY, "--forget"}, o);
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(records().empty());
    // The window's next fill, and its end (which writes whatever is waiting).
    ASSERT_TRUE(click({swatch(12), kC}));
    ASSERT_TRUE(shows(coloured(page(), kThreeFills, true)));
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(), 0);
    EXPECT_TRUE(records().empty());
    EXPECT_NE(pembol_->errors().find("the kept colourings were forgotten"), std::string::npos) << pembol_->errors();

    // Nothing from before the forget comes back: the undo takes nothing back,
    // and the fill after it is on the fresh picture.
    start();
    ASSERT_TRUE(shows(colouring_screen(page())));
    EXPECT_FALSE(title_has("brings back", 1s)) << pembol_->info().title;
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(click({swatch(5), kB}));
    EXPECT_TRUE(shows(coloured(page(), {{kB, 5}}, true)));
    // A colouring begun after the forget is kept as ever.
    ASSERT_TRUE(stored(coloured(page(), {{kB, 5}}, false)));
}

// Two windows on one picture (a double-click too many): each window's
// colouring is kept, the second window's title says so, and after a new
// start the take-backs reach the last colouring of both.
TEST_F(StoreTest, TwoWindowsOnOnePictureKeepBothColourings) {
    x_.reset();
    start_server(1300, 500);  // room for both side by side, at their smallest
    start();
    pembol_->move_to(0, 0);
    const Screen fresh = colouring_screen(page());
    ASSERT_TRUE(shows(fresh));
    const std::vector<std::pair<std::pair<int, int>, int>> five{{kA, 4}, {kB, 9}, {kC, 12}, {kA, 5}, {kB, 6}};
    colour(page(), five);
    std::unique_ptr<Pembol> first = std::move(pembol_);

    start();
    pembol_->move_to(650, 0);
    ASSERT_TRUE(shows(fresh));
    EXPECT_TRUE(title_has("this picture is open in another window too: both colourings are kept"))
        << pembol_->info().title;
    colour(page(), {{kB, 3}});
    std::unique_ptr<Pembol> second = std::move(pembol_);

    // The first window ends first, the second after it.
    pembol_ = std::move(first);
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(), 0);
    pembol_ = std::move(second);
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(), 0);
    EXPECT_EQ(pembol_->errors().find("not"), std::string::npos) << pembol_->errors();

    start();
    ASSERT_TRUE(shows(fresh));
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(fresh, coloured(page(), {{kB, 3}}, false)))) << "the second window's colouring";
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(fresh, fresh)));
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(fresh, coloured(page(), five, false)))) << "the first window's colouring";
}

// Every fsync takes three seconds (a busy disk, a network folder that hardly
// answers): the window answers at once all the same. Two fills, the chooser,
// the same picture again (its colouring, not yet on the disk, comes back
// from memory), a take-back, a kept picture and a fill; the end waits only a
// few seconds and says what it could not write.
TEST_F(StoreTest, AWindowOnASlowDiskAnswersAtOnce) {
    fs::copy_file(std::string(PICTURES_DIR) + "/menu1.mnu", folder_.file("menu1.mnu"));
    std::string asan = "verify_asan_link_order=0";  // the shim is loaded before a sanitizer's runtime
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    TempFolder home;
    start({{"LD_PRELOAD", SLOW_FSYNC_LIBRARY}, {"PEMBOL_FSYNC_DELAY_MS", "3000"}, {"ASAN_OPTIONS", asan},
           {"HOME", home.path()}, {"XDG_CONFIG_HOME", std::nullopt}});
    constexpr auto kAtOnce = 1500ms;  // well under one fsync
    const Screen fresh = colouring_screen(page());
    ASSERT_TRUE(shows(fresh));
    for (std::size_t i = 1; i <= 2; ++i) {
        ASSERT_TRUE(click({swatch(kThreeFills[i - 1].second), kThreeFills[i - 1].first}));
        ASSERT_TRUE(shows(coloured(page(), {kThreeFills.begin(), kThreeFills.begin() + static_cast<std::ptrdiff_t>(i)}, true),
                          kAtOnce));
    }
    const Screen two = coloured(page(), {kThreeFills[0], kThreeFills[1]}, true);
    ASSERT_TRUE(click({kChoose}));
    const auto end = Clock::now() + kAtOnce;
    Screen s;
    std::string problem;
    while (!(pembol_->capture(s, problem) && chooser_shown(s)) && Clock::now() < end) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(chooser_shown(s)) << "the chooser did not open at once";
    // The only picture is the one chosen when the chooser is left at once.
    ASSERT_TRUE(click({kChooserReturn}));
    ASSERT_TRUE(shows(fresh, kAtOnce));
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(shows(with_rows(fresh, two), kAtOnce)) << "the newest colouring, from memory";
    ASSERT_TRUE(key("ctrl+s"));
    ASSERT_TRUE(click({swatch(12), kC}));
    Screen three = with_rows(fresh, two);
    fill(three, kC, 12);
    picked(three, 12);
    EXPECT_TRUE(shows(three, kAtOnce));
    EXPECT_TRUE(title_has("picture kept in", 10s)) << pembol_->info().title;

    const auto quit = Clock::now();
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(12s), 0);
    EXPECT_LT(Clock::now() - quit, 9s) << "the end waited past its few seconds";
    // Either all was written in time, or what was not is named.
    if (!stored(coloured(page(), {kThreeFills[0], kThreeFills[1], {kC, 12}}, false), 0s)) {
        EXPECT_NE(pembol_->errors().find("the colouring of default.sdf could not be kept: the disk did not finish"),
                  std::string::npos)
            << pembol_->errors();
    }
}

// With the address space limited to a little above what the window holds,
// no thread can be started for the writer: the book goes on, the records
// are written as they come, and that is said once.
TEST_F(StoreTest, UnderATightAddressSpaceLimitTheBookGoesOnAndKeeps) {
    start();
    ASSERT_TRUE(shows(colouring_screen(page())));
    const pid_t pid = pembol_->process().pid();
    const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmSize:");
    ASSERT_NE(at, std::string::npos);
    const long kib = std::stol(status.substr(at + 7));
    const std::string limit = std::to_string((kib + 4096) * 1024);
    const CommandResult r = run_command({"prlimit", "--pid", std::to_string(pid), "--as=" + limit + ":" + limit}, {});
    ASSERT_EQ(r.code, 0);
    colour(page(), {{kA, 4}, {kB, 9}});
    EXPECT_TRUE(pembol_->process().running());
    EXPECT_TRUE(stored(coloured(page(), {{kA, 4}, {kB, 9}}, false)));
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find("no thread could be started to write colourings"), std::string::npos) << err;
    EXPECT_EQ(error_lines(), 1) << err;
    ASSERT_TRUE(click({kCik}));
    EXPECT_EQ(exit_code(), 0);
}

// ------------------------------------------------------------ bad state

// A record the window may not read (another user's) may still be sound: it
// is left as it is, the window says so, and its fills write nothing over it.
TEST_F(StoreTest, ARecordThatCannotBeReadIsLeftAloneAndSaid) {
    if (geteuid() != 0) GTEST_SKIP() << "a record another user cannot read needs the tests run as root";
    ASSERT_EQ(access("/usr/bin/setpriv", X_OK), 0) << "running as another user needs setpriv";
    std::string record;
    ASSERT_NO_FATAL_FAILURE(keep_one_colouring(record));
    const std::vector<std::uint8_t> before = support::read_bytes(record);
    // The folder open to all, the record root's alone.
    chmod(state_.path().c_str(), 0777);
    chmod(state_.file("pembol").c_str(), 0777);
    chmod(record.c_str(), 0600);
    chmod(folder_.path().c_str(), 0755);
    chmod(folder_.file("default.sdf").c_str(), 0644);
    const std::string nobody = "65534";
    start({{"HOME", state_.path()}}, "setpriv", {"--reuid=" + nobody, "--regid=" + nobody, "--clear-groups", PEMBOL_BINARY});
    ASSERT_TRUE(shows(colouring_screen(page())));
    EXPECT_TRUE(title_has("the kept colouring cannot be read")) << pembol_->info().title;
    colour(page(), {{kB, 9}, {kC, 12}});
    ASSERT_TRUE(click({kCik}));
    ASSERT_EQ(exit_code(), 0);
    EXPECT_EQ(support::read_bytes(record), before);
    EXPECT_EQ(records().size(), 1u);
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find("the kept colouring of default.sdf cannot be read (" + record +
                       ": Permission denied): it is left as it is, and this colouring is not kept"),
              std::string::npos)
        << err;
    EXPECT_EQ(error_lines(), 1) << err;
}


TEST_F(StoreTest, ADamagedRecordIsIgnoredWithOneLine) {
    std::string record;
    ASSERT_NO_FATAL_FAILURE(keep_one_colouring(record));
    std::vector<std::uint8_t> bytes = support::read_bytes(record);
    bytes[bytes.size() / 2] ^= 0x40;
    support::write_bytes(record, bytes);

    start();
    ASSERT_TRUE(shows(colouring_screen(page())));
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(click({swatch(5), kB}));
    EXPECT_TRUE(shows(coloured(page(), {{kB, 5}}, true)));
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find("the kept colouring of default.sdf is ignored: it is damaged"), std::string::npos) << err;
    EXPECT_EQ(error_lines(), 1) << err;
}

struct Closed {
    const char* name;
    mode_t mode;          // of the state folder
    const char* told;     // what the one line says after "not being kept: "
};
void PrintTo(const Closed& c, std::ostream* os) { *os << c.name; }
class ClosedStateTest : public StoreTest, public ::testing::WithParamInterface<Closed> {};

TEST_P(ClosedStateTest, IsToldOnceAndTheBookWorksOn) {
    // Root writes into any folder: then pembol runs as nobody (which may read
    // the pictures and reach the state folder, but not use it).
    constexpr int kNobody = 65534;
    fs::create_directories(state_.file("pembol"));
    chmod(state_.path().c_str(), 0755);
    chmod(state_.file("pembol").c_str(), GetParam().mode);
    std::string binary = PEMBOL_BINARY;
    std::vector<std::string> args;
    if (geteuid() == 0) {
        ASSERT_EQ(access("/usr/bin/setpriv", X_OK), 0) << "running as another user needs setpriv";
        chmod(folder_.path().c_str(), 0755);
        chmod(folder_.file("default.sdf").c_str(), 0644);
        const std::string id = std::to_string(kNobody);
        args = {"--reuid=" + id, "--regid=" + id, "--clear-groups", binary};
        binary = "setpriv";
    }
    start({{"HOME", state_.path()}}, binary, args);
    ASSERT_TRUE(shows(colouring_screen(page())));
    colour(page(), {{kA, 4}, {kB, 9}});
    EXPECT_TRUE(title_has("colourings are not being kept")) << pembol_->info().title;
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find(std::string("pembol: colourings are not being kept: ") + GetParam().told + " " +
                       state_.file("pembol")),
              std::string::npos)
        << err;
    EXPECT_EQ(error_lines(), 1) << err;
    chmod(state_.file("pembol").c_str(), 0755);
    EXPECT_TRUE(fs::is_empty(state_.file("pembol")));
    // Taking back works as ever.
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(with_rows(coloured(page(), {{kA, 4}, {kB, 9}}, true), coloured(page(), {{kA, 4}}, false))));
}

INSTANTIATE_TEST_SUITE_P(StateFolders, ClosedStateTest,
                         ::testing::Values(Closed{"ReadOnly", 0555, "cannot write in"},
                                           Closed{"Unreadable", 0000, "cannot read in"}),
                         [](const ::testing::TestParamInfo<Closed>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
