// Output files appear whole or not at all.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "fixtures.h"
#include "images/files.h"
#include "pagemaker/errors.h"
#include "pending/pending_file.h"

namespace {

using fixtures::TempDir;

// Drives OutputFile, PendingFile and read_file against fresh temporary folders and judges them
// from outside, by the folder's listing and the bytes found there. The OutputFile cases cover
// commit, abandonment, a kept mode and refused paths. The Pending cases go a layer lower: open,
// write to the descriptor, then place_new or replace, run once with an unnamed file and once with
// a hidden name. The old and new contents differ in length as well as value, so a mixture of the
// two could not pass for either.
const std::vector<std::uint8_t> kNew = {1, 2, 3, 4};
const std::vector<std::uint8_t> kOld = {9, 9};

TEST(OutputFile, AppearsOnlyOnCommit) {
    TempDir dir;
    {
        psdf::OutputFile out(dir / "out.sdf");
        out.write(kNew);
        // Pushes the bytes out of the stdio buffer, so that the empty listing below is checked
        // with data already in the file.
        std::fflush(out.stream());
        EXPECT_FALSE(out.straight_through());
        EXPECT_EQ(std::vector<std::string>{}, dir.entries());  // not even under a temporary name
        out.commit();
    }
    EXPECT_EQ(kNew, fixtures::read_bytes(dir / "out.sdf"));
    EXPECT_EQ(std::vector<std::string>{"out.sdf"}, dir.entries());
}

TEST(OutputFile, AnAbandonedOutputLeavesNothingAndKeepsTheOldFile) {
    TempDir dir;
    fixtures::write_bytes(dir / "old.sdf", kOld);
    {
        psdf::OutputFile fresh(dir / "fresh.sdf");
        fresh.write(kNew);
        psdf::OutputFile old(dir / "old.sdf");
        old.write(kNew);
        // Both go out of scope without a commit, as when an error is thrown.
    }
    EXPECT_EQ(std::vector<std::string>{"old.sdf"}, dir.entries());
    EXPECT_EQ(kOld, fixtures::read_bytes(dir / "old.sdf"));
}

TEST(OutputFile, ReplacesAnOldFileKeepingItsMode) {
    TempDir dir;
    fixtures::write_bytes(dir / "old.sdf", kOld);
    ASSERT_EQ(0, chmod((dir / "old.sdf").c_str(), 0640));
    psdf::OutputFile out(dir / "old.sdf");
    out.write(kNew);
    // The checks below run while out is still in scope, so commit itself must have put the file in
    // place, not the destructor.
    out.commit();
    EXPECT_EQ(kNew, fixtures::read_bytes(dir / "old.sdf"));
    struct stat st {};
    ASSERT_EQ(0, stat((dir / "old.sdf").c_str(), &st));
    // st_mode also carries the file type; the mask keeps the permission bits, so 0100640 compares
    // as 0640.
    EXPECT_EQ(0640u, st.st_mode & 07777);
}

TEST(OutputFile, PlacesThatCannotTakeAFile) {
    TempDir dir;
    fixtures::write_text(dir / "plain", "a file, not a folder");
    ASSERT_EQ(0, mkdir((dir / "folder").c_str(), 0755));
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir / "missing/out.sdf", dir / "missing/out.sdf: cannot write: No such file or directory"},
        {dir / "plain/out.sdf", dir / "plain/out.sdf: cannot write: Not a directory"},
        {dir / "folder", dir / "folder: cannot write: is a folder"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor has to throw: a bad place is reported before any content is
            // produced. The listing after the loop shows that the refusals left nothing behind.
            psdf::OutputFile out(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const psdf::Error& e) {
            EXPECT_EQ(c.message, e.what());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"folder", "plain"}), dir.entries());
}

// Both ways of writing unseen: an unnamed file (O_TMPFILE), and the hidden
// temporary name of file systems that have no unnamed files.
class Pending : public ::testing::TestWithParam<bool> {};

TEST_P(Pending, IsPlacedWholeUnderAFreeNameOrReplacesAFile) {
    TempDir dir;
    fixtures::write_bytes(dir / "taken", kOld);
    pending::PendingFile file;
    ASSERT_EQ(0, file.open(dir.path(), "taken", 0644, GetParam()));
    // Makes sure the way asked for is the way in use; otherwise both parameter values could end up
    // testing the same one.
    ASSERT_EQ(GetParam(), file.unnamed());
    ASSERT_EQ(4, ::write(file.fd(), kNew.data(), kNew.size()));
    EXPECT_EQ(EEXIST, file.place_new("taken"));  // never over a file: it stays pending
    EXPECT_EQ(kOld, fixtures::read_bytes(dir / "taken"));
    // The refused placement did not use the file up: the same object, with the same bytes, can be
    // tried under another name.
    EXPECT_EQ(0, file.place_new("free"));
    EXPECT_EQ(kNew, fixtures::read_bytes(dir / "free"));
    EXPECT_EQ(kOld, fixtures::read_bytes(dir / "taken"));

    pending::PendingFile over;
    ASSERT_EQ(0, over.open(dir.path(), "taken", 0644, GetParam()));
    ASSERT_EQ(4, ::write(over.fd(), kNew.data(), kNew.size()));
    // replace takes no name; it goes to the one given to open, here "taken".
    EXPECT_EQ(0, over.replace());
    EXPECT_EQ(kNew, fixtures::read_bytes(dir / "taken"));
    EXPECT_EQ((std::vector<std::string>{"free", "taken"}), dir.entries());
}

TEST_P(Pending, TakesTheLongestNamesAFolderHolds) {
    // A temporary name made by adding to the final one would be too long.
    TempDir dir;
    for (std::size_t length : {244u, 255u}) {
        const std::string name(length, 'n');
        // The order matters: the first round creates the name with place_new, and the second needs
        // it to be there for replace.
        for (bool existing : {false, true}) {
            pending::PendingFile file;
            ASSERT_EQ(0, file.open(dir.path(), name, 0644, GetParam())) << length;
            ASSERT_EQ(4, ::write(file.fd(), kNew.data(), kNew.size()));
            EXPECT_EQ(0, existing ? file.replace() : file.place_new(name)) << length;
        }
        EXPECT_EQ(kNew, fixtures::read_bytes(dir / name));
    }
    EXPECT_EQ(2u, dir.entries().size());
    // A 300-character name has to be cut to fit the 255 a folder entry can hold.
    EXPECT_EQ(255u, pending::hidden_pattern(std::string(300, 'n')).size());
}

TEST_P(Pending, AStopByASignalOrAnErrorLeavesNoFile) {
    // Every signal that ends a process and can be caught, those that dump a
    // core among them.
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGUSR1, SIGALRM, SIGXCPU}) {
        SCOPED_TRACE(strsignal(signal_number));
        TempDir dir;
        fixtures::write_bytes(dir / "old.sdf", kOld);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            pending::PendingFile file;
            if (file.open(dir.path(), "old.sdf", 0644, GetParam()) != 0) _exit(3);
            if (::write(file.fd(), kNew.data(), kNew.size()) != 4) _exit(4);
            std::raise(signal_number);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // Ended by the signal, or (under a sanitizer, whose handler for a
        // crash comes after ours) by the handler's own report and exit.
        const bool ended = (WIFSIGNALED(status) && WTERMSIG(status) == signal_number) ||
                           (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3 &&
                            WEXITSTATUS(status) != 4);
        EXPECT_TRUE(ended) << status;
        EXPECT_EQ(std::vector<std::string>{"old.sdf"}, dir.entries());
        EXPECT_EQ(kOld, fixtures::read_bytes(dir / "old.sdf"));
    }
    // A folder took the name meanwhile: the rename fails, and the file goes.
    TempDir dir;
    {
        pending::PendingFile file;
        ASSERT_EQ(0, file.open(dir.path(), "taken", 0644, GetParam()));
        ASSERT_EQ(0, mkdir((dir / "taken").c_str(), 0700));
        EXPECT_EQ(EISDIR, file.replace());
    }
    EXPECT_EQ(std::vector<std::string>{"taken"}, dir.entries());
}

// What a SIGKILL left under a hidden name (ours by the pattern, an hour
// untouched) goes at the next file started in that folder; a hidden name
// still being written, and any file that is not ours, stay.
TEST_P(Pending, AStaleHiddenFileOfOursGoesAtTheNextWriteIntoItsFolder) {
    TempDir dir;
    const std::string stale = ".kept.png.tmp-Ab12cd", fresh = ".kept.png.tmp-Zz99zz";
    const std::vector<std::string> not_ours = {".kept.png.tmp-Ab12c", ".kept.png.tmp-Ab12c!", "kept.png.tmp-Ab12cd",
                                               ".notes.tmp", ".kept.png.tmp-Qq11qq.d"};
    for (const std::string& name : not_ours) fixtures::write_bytes(dir / name, kOld);
    fixtures::write_bytes(dir / stale, kOld);
    fixtures::write_bytes(dir / fresh, kOld);
    ASSERT_EQ(0, mkdir((dir / ".folder.tmp-Ab12cd").c_str(), 0700));
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    for (const std::string& name : {stale, std::string(".folder.tmp-Ab12cd")}) {
        const timeval times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
        ASSERT_EQ(0, utimes((dir / name).c_str(), times));
    }
    for (const std::string& name : not_ours) {
        const timeval times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
        ASSERT_EQ(0, utimes((dir / name).c_str(), times));
    }
    pending::PendingFile file;
    ASSERT_EQ(0, file.open(dir.path(), "next.png", 0644, GetParam()));
    ASSERT_EQ(4, ::write(file.fd(), kNew.data(), kNew.size()));
    ASSERT_EQ(0, file.place_new("next.png"));
    std::vector<std::string> want = not_ours;
    want.insert(want.end(), {fresh, ".folder.tmp-Ab12cd", "next.png"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, dir.entries());
}

// The parameter is the last argument of open: true asks for an unnamed file, false for the hidden
// name.
INSTANTIATE_TEST_SUITE_P(Files, Pending, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Unnamed" : "HiddenName"; });

TEST(ReadFile, NamesTheFileThatCannotBeRead) {
    TempDir dir;
    try {
        psdf::read_file(dir / "none.sdf");
        ADD_FAILURE();
    } catch (const psdf::Error& e) {
        EXPECT_EQ(dir / "none.sdf: cannot open: No such file or directory", std::string(e.what()));
    }
    fixtures::write_bytes(dir / "some.sdf", kNew);
    EXPECT_EQ(kNew, psdf::read_file(dir / "some.sdf"));
}

}  // namespace
