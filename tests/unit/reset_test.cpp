// The platform's reset: every stand-in back to its power-on state, the
// handlers an app put in included, and the exit and open-failure paths that
// are left once they are gone.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "dos/dosdir.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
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

}  // namespace
