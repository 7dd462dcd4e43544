// The platform's reset: every stand-in back to its power-on state, the
// handlers an app put in included, and the exit and open-failure paths that
// are left once they are gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "dos/dosdir.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/input.h"
#include "dos/reset.h"
#include "support/files.h"

namespace {

struct EndedByHandler {
    int code;
};

std::vector<std::string> g_told;
void tell(const char* name, int error_number) { g_told.push_back(std::string(name) + ":" + std::to_string(error_number)); }
[[noreturn]] void end_by_handler(int code) { throw EndedByHandler{code}; }

class ResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_told.clear();
        platform::reset_all();
        platform::set_backend(&backend_);
    }
    void TearDown() override {
        platform::reset_all();
        platform::set_backend(nullptr);
    }
    platform::HeadlessBackend backend_;
    support::TempDir folder_;
};

TEST_F(ResetTest, TheOpenFailureHandlerIsToldUntilAReset) {
    const std::string missing = folder_ / "missing.sdf";
    platform::set_open_failure_handler(tell);
    EXPECT_EQ(dos_fopen(missing.c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);  // the handler leaves errno as the open set it
    EXPECT_EQ(g_told, std::vector<std::string>{missing + ":" + std::to_string(ENOENT)});

    platform::reset_all();
    EXPECT_EQ(dos_fopen(missing.c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(g_told.size(), 1u);
}

// Without a handler the process would end: a child process shows it.
TEST_F(ResetTest, TheExitHandlerGoesAndTheProcessEndsWithTheCode) {
    set_exit_handler(end_by_handler);
    EXPECT_THROW(dos_exit(3), EndedByHandler);
    platform::reset_all();
    EXPECT_EXIT(dos_exit(4), ::testing::ExitedWithCode(4), "");
}

TEST_F(ResetTest, AnExitCatchStaysInForceAcrossAReset) {
    platform::CatchExit catching;
    set_exit_handler(end_by_handler);
    platform::reset_all();
    try {
        dos_exit(5);
        FAIL() << "dos_exit returned";
    } catch (const platform::ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 5);
    }
}

TEST_F(ResetTest, TheDirectorySearchAndTheLastOpenedFileAreForgotten) {
    support::write_text(folder_ / "a.sdf", "a");
    support::write_text(folder_ / "b.sdf", "b");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    ffblk block{};
    ASSERT_EQ(findfirst("*.sdf", &block, 0), 0);
    std::FILE* opened = dos_fopen("a.sdf", "rb");
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(platform::last_opened_file(), "a.sdf");

    platform::reset_all();
    EXPECT_EQ(findnext(&block), -1);  // the search is gone, not continued on its old matches
    EXPECT_STREQ(platform::last_opened_file(), "");
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
    std::filesystem::current_path(previous);
}

// A program ended inside a click wait by a backend that gives its stack up
// (the browser's) never leaves the wait: the next start waits afresh, and its
// listeners hear of it.
TEST_F(ResetTest, AClickWaitLeftByAnEndIsOverAfterAReset) {
    std::optional<platform::ClickWait> left;
    left.emplace();
    ASSERT_TRUE(platform::at_click_wait());
    platform::reset_all();
    EXPECT_FALSE(platform::at_click_wait());
}

// A stand-in name opens its file for as long as only that name is opened, is
// recorded under the file it opened, and goes with another name or a reset.
TEST_F(ResetTest, AStandInLastsUntilAnotherNameIsOpened) {
    support::write_text(folder_ / "a.sdf", "a");
    support::write_text(folder_ / "b.sdf", "b");
    support::write_text(folder_ / "menu.mnu", "m");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    const auto first_byte = [](const char* name) {
        std::FILE* f = dos_fopen(name, "rb");
        if (f == nullptr) return std::string("none");
        char c = 0;
        dos_fread(&c, 1, f);
        dos_fclose(f);
        return std::string(1, c) + " " + platform::last_opened_file();
    };
    platform::open_instead("a.sdf", "b.sdf");
    EXPECT_EQ(first_byte("a.sdf"), "b b.sdf");
    EXPECT_EQ(first_byte("a.sdf"), "b b.sdf");  // opened again: still the stand-in
    EXPECT_EQ(first_byte("menu.mnu"), "m menu.mnu");
    EXPECT_EQ(first_byte("a.sdf"), "a a.sdf");  // another name came between

    platform::open_instead("a.sdf", "b.sdf");
    platform::reset_all();
    EXPECT_EQ(first_byte("a.sdf"), "a a.sdf");
    platform::open_instead("a.sdf", "");
    EXPECT_EQ(first_byte("a.sdf"), "a a.sdf");
    std::filesystem::current_path(previous);
}

}  // namespace
