// What the desktop program says at start-up about its folder, beyond the
// program's own messages: one line for a start-up picture that is no picture
// file, in the words of pembol-sdf check, and one for a folder whose pictures
// cannot be listed. The program goes on as ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class StartLinesTest : public WindowSession {
protected:
    // The standard error once it holds a line (or the time is up).
    std::string first_line_of_errors() {
        const auto end = Clock::now() + 10s;
        while (pembol_->errors().find('\n') == std::string::npos && Clock::now() < end)
            std::this_thread::sleep_for(20ms);
        return pembol_->errors();
    }
    // The colouring screen's bar is up, whatever the page above it shows.
    ::testing::AssertionResult bar_shown() {
        const auto end = Clock::now() + 10s;
        std::string problem;
        while (Clock::now() < end) {
            Screen s;
            if (pembol_->capture(s, problem) && s.at(5, 405) == kGreen && s.at(600, 420) == kYellow)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionFailure() << "no colour bar: " << problem;
    }
};

struct BadStart {
    const char* name;
    std::size_t bytes;  // the start-up picture: this many bytes of a header
    const char* line;   // what follows "pembol: FOLDER/default.sdf: "
};
void PrintTo(const BadStart& b, std::ostream* os) { *os << b.name; }

class BadStartPictureTest : public StartLinesTest, public ::testing::WithParamInterface<BadStart> {};

TEST_P(BadStartPictureTest, IsNamedInOneLineAndTheScreensStay) {
    std::vector<std::uint8_t> file = sdfformat::encode_picture(std::vector<std::uint8_t>(kPicW * kPicH, kWhite), "");
    file.resize(GetParam().bytes);
    support::write_bytes(folder_.file("default.sdf"), file);
    start_server();
    start_pembol(folder_.path());
    const std::string err = first_line_of_errors();
    EXPECT_EQ(err, "pembol: " + fs::canonical(folder_.path()).string() + "/default.sdf: " + GetParam().line + "\n");
    EXPECT_TRUE(bar_shown());
    EXPECT_TRUE(pembol_->process().running());
}

INSTANTIATE_TEST_SUITE_P(
    NotAPicture, BadStartPictureTest,
    ::testing::Values(BadStart{"Empty", 0, "not a picture file: it is empty"},
                      BadStart{"HeaderShort", 60,
                               "not a picture file: it has 60 bytes, too few for a picture's 102-byte header"},
                      BadStart{"NoData", 102, "picture data cut short: the runs give 0 of 64000 pixels"}),
    [](const ::testing::TestParamInfo<BadStart>& info) { return std::string(info.param.name); });

TEST_F(StartLinesTest, AFolderThatCannotBeListedIsNamedInOneLine) {
    write_picture(folder_.file("default.sdf"), std::vector<std::uint8_t>(kPicW * kPicH, kWhite));
    start_server();
    std::string binary = PEMBOL_BINARY;
    std::vector<std::string> args;
    if (geteuid() == 0) {
        // Root lists any folder: pembol runs as nobody.
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as another user needs setpriv";
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", binary};
        binary = "setpriv";
    }
    // The folder may be entered and its files opened, but not listed.
    ASSERT_EQ(chmod(folder_.path().c_str(), 0311), 0);
    pembol_ = std::make_unique<Pembol>(*x_, folder_.path(), std::map<std::string, std::optional<std::string>>{},
                                       binary, args);
    ASSERT_NE(pembol_->find_window(), 0u) << pembol_->errors();
    const std::string err = first_line_of_errors();
    chmod(folder_.path().c_str(), 0755);
    EXPECT_EQ(err, "pembol: cannot list the pictures in " + fs::canonical(folder_.path()).string() +
                       " (Permission denied): the picture chooser stays empty\n");
    EXPECT_TRUE(bar_shown());
    EXPECT_TRUE(pembol_->process().running());
}

}  // namespace
}  // namespace e2e
