// Ctrl+S against what lies around it: a user-dirs.dirs that is a FIFO or a
// link to an endless device is no setting (the picture goes to ~/Pictures and
// the window stays alive); a failed keep told on a standard error that nobody
// reads any more leaves the program running; and a keep killed or failing
// half way through its write leaves no file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> page() { return one_square_page(); }

class KeepSafetyTest : public WindowSession {
protected:
    void SetUp() override {
        write_picture(folder_.file("default.sdf"), page());
        want_ = colouring_screen(page());
        start_server();
    }
    // Starts pembol with `home` as its home, through `sh -c` so that the
    // shell can set up its standard error first (exec: the window's process
    // is pembol's).
    void start(const std::string& redirect = "", std::map<std::string, std::optional<std::string>> env = {}) {
        env.emplace("HOME", home_.path());
        env.emplace("XDG_CONFIG_HOME", std::nullopt);
        pembol_ = std::make_unique<Pembol>(*x_, folder_.path(), env, "sh",
                                           std::vector<std::string>{"-c", "exec \"$0\" " + redirect, PEMBOL_BINARY});
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came: " << pembol_->errors();
        ASSERT_TRUE(shows(want_));
    }
    bool title_has(const std::string& text, Clock::duration limit = 5s) {
        const auto end = Clock::now() + limit;
        do {
            if (pembol_->info().title.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < end);
        return false;
    }
    // The colouring still answers: a pick and a fill show.
    void still_colours() {
        ASSERT_TRUE(click({swatch(4), kInA}));
        picked(want_, 4);
        fill(want_, kInA, 4);
        EXPECT_TRUE(shows(want_));
        EXPECT_TRUE(pembol_->process().running());
    }

    TempFolder home_;
    Screen want_;
};

struct OddUserDirs {
    const char* name;
    void (*make)(const std::string& path);
};
void PrintTo(const OddUserDirs& d, std::ostream* os) { *os << d.name; }

class OddUserDirsTest : public KeepSafetyTest, public ::testing::WithParamInterface<OddUserDirs> {};

TEST_P(OddUserDirsTest, PictureGoesToPicturesInTheHome) {
    fs::create_directories(home_.file(".config"));
    GetParam().make(home_.file(".config/user-dirs.dirs"));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pembol_->key("ctrl+s"));
    // Within a second: nothing waits on the FIFO or reads the device.
    EXPECT_TRUE(title_has("picture kept in " + home_.file("Pictures/pembol/default-"), 1s)) << pembol_->info().title;
    ASSERT_TRUE(fs::is_directory(home_.file("Pictures/pembol")));
    EXPECT_EQ(std::distance(fs::directory_iterator(home_.file("Pictures/pembol")), fs::directory_iterator()), 1);
    ASSERT_NO_FATAL_FAILURE(still_colours());
}

INSTANTIATE_TEST_SUITE_P(
    NotAFile, OddUserDirsTest,
    ::testing::Values(OddUserDirs{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
                      OddUserDirs{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }}),
    [](const ::testing::TestParamInfo<OddUserDirs>& info) { return std::string(info.param.name); });

TEST_F(KeepSafetyTest, AFailedKeepToldOnAClosedStandardErrorLeavesTheProgramRunning) {
    // Standard error a pipe whose reading end is closed once pembol runs:
    // writing the failure there raises SIGPIPE.
    const std::string fifo = home_.file("stderr");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The pictures folder cannot be made: a file has its name.
    support::write_text(home_.file("Pictures"), "a file where the folder should be");
    ASSERT_NO_FATAL_FAILURE(start("2>'" + fifo + "'"));
    close(reader);
    ASSERT_TRUE(pembol_->key("ctrl+s"));
    EXPECT_TRUE(title_has("could not keep the picture")) << pembol_->info().title;
    ASSERT_NO_FATAL_FAILURE(still_colours());
    EXPECT_EQ(support::read_file(home_.file("Pictures")), "a file where the folder should be");
}

// The write of the PNG stopped half way (write_fault.cpp): by a SIGKILL, or
// by a full disc.
struct WriteFault {
    const char* name;
    const char* fault;  // PEMBOL_WRITE_FAULT
    bool killed;
};
void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }

class WriteFaultTest : public KeepSafetyTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, LeavesNoFile) {
    std::string asan = "verify_asan_link_order=0";  // the fault is loaded before a sanitizer's runtime
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    ASSERT_NO_FATAL_FAILURE(start("", {{"LD_PRELOAD", WRITE_FAULT_LIBRARY},
                                       {"PEMBOL_WRITE_FAULT", GetParam().fault},
                                       {"ASAN_OPTIONS", asan}}));
    ASSERT_TRUE(pembol_->key("ctrl+s"));
    const std::string folder = home_.file("Pictures/pembol");
    if (GetParam().killed) {
        EXPECT_EQ(exit_code(), std::optional<int>(-SIGKILL));
    } else {
        EXPECT_TRUE(title_has("could not keep the picture")) << pembol_->info().title;
        EXPECT_NE(pembol_->errors().find("No space left on device"), std::string::npos) << pembol_->errors();
        ASSERT_NO_FATAL_FAILURE(still_colours());
    }
    // The folder was made for the picture; nothing is in it, not even a
    // temporary file.
    ASSERT_TRUE(fs::is_directory(folder));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(HalfWay, WriteFaultTest,
                         ::testing::Values(WriteFault{"Killed", "kill", true}, WriteFault{"DiscFull", "full", false}),
                         [](const ::testing::TestParamInfo<WriteFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
