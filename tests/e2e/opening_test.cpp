// A start picture that is not a regular file (a folder or a FIFO named
// default.sdf) fails like a missing one in the real window: the message, a
// key, exit code 255; the FIFO is not waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "session.h"

namespace e2e {
namespace {

struct Entry {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const Entry& e, std::ostream* os) { *os << e.name; }

class NotAPictureTest : public WindowSession, public ::testing::WithParamInterface<Entry> {};

TEST_P(NotAPictureTest, FailsLikeAMissingPicture) {
    GetParam().make(folder_.file("default.sdf"));
    start_server();
    start_pembol(folder_.path());
    Screen want;
    text(want, 0, 0, "DOSYA ACILAMADI!!!", kWhite);
    ASSERT_TRUE(shows(want));
    pembol_->key("space");
    EXPECT_EQ(exit_code(), std::optional<int>(255));
    EXPECT_EQ(pembol_->output(), "DOSYA ACILAMADI!!!");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NotAPictureTest,
    ::testing::Values(Entry{"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
                      Entry{"Fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
