// Reading a small file beside the pictures: what it gives for each kind of
// thing found under the name, and where the limit lies.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "files/small_file.h"
#include "support/cases.h"
#include "support/files.h"

namespace {

// Puts one kind of thing at a path in a fresh temporary folder, reads it with a limit of 100
// bytes, and checks the result, the byte count and both error outputs. Each row carries the
// function that creates its thing and the outcome it must have, and one test body runs them all.
constexpr std::size_t kLimit = 100;

struct SmallCase {
    const char* what;
    void (*make)(const std::string& path);
    bool ok;
    std::size_t size;   // of the bytes read
    const char* error;  // its words, or "" for the system's text
    int error_number;
};
void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.what; }

void bytes_of(const std::string& path, std::size_t n) { support::write_text(path, std::string(n, 'x')); }

// The first and fourth rows fix the limit as inclusive: 100 bytes are read, 101 are refused. A
// plain blocking open of a FIFO with no writer would wait, and /dev/zero never ends, so those rows
// also need the read to return at all.
std::vector<SmallCase> small_cases() {
    return {
        {"a file of the limit's size", [](const std::string& p) { bytes_of(p, kLimit); }, true, kLimit, "", 0},
        {"an empty file", [](const std::string& p) { bytes_of(p, 0); }, true, 0, "", 0},
        {"a link to a file", [](const std::string& p) { bytes_of(p + ".real", 5); std::filesystem::create_symlink(p + ".real", p); },
         true, 5, "", 0},
        {"a byte over the limit", [](const std::string& p) { bytes_of(p, kLimit + 1); }, false, 0, "too large", 0},
        {"far over the limit", [](const std::string& p) { bytes_of(p, 1 << 20); }, false, 0, "too large", 0},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false, 0,
         "not a regular file", EINVAL},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, false,
         0, "not a regular file", EINVAL},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false, 0,
         "not a regular file", EISDIR},
        {"nothing", [](const std::string&) {}, false, 0, "", ENOENT},
    };
}

class SmallFileTest : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallFileTest, ReadsOnlyASmallRegularFile) {
    const SmallCase& c = GetParam();
    support::TempDir dir;
    const std::string path = dir / "file";
    // An ASSERT inside a row's function leaves only that function, so this wrapper is what stops
    // the test when the setup fails.
    ASSERT_NO_FATAL_FAILURE(c.make(path));
    // Starts with stale bytes, and below with -1, which no row expects, so that an output left
    // unset shows up even in a refused read.
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    std::string error;
    int error_number = -1;
    EXPECT_EQ(files::read_small_file(path, kLimit, bytes, error, error_number), c.ok);
    EXPECT_EQ(bytes.size(), c.size);
    EXPECT_EQ(error_number, c.error_number);
    // An empty expected text means no error after a success, but after a failure only that some
    // text was given, since the system's wording varies.
    if (c.ok) EXPECT_EQ(error, "");
    else if (c.error[0] != '\0') EXPECT_EQ(error, c.error);
    else EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SmallFileTest, ::testing::ValuesIn(small_cases()), support::named_by_what);

}  // namespace
