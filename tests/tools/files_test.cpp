// Output files appear whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "errors.h"
#include "files.h"
#include "fixtures.h"

namespace {

using fixtures::TempDir;

const std::vector<std::uint8_t> kNew = {1, 2, 3, 4};
const std::vector<std::uint8_t> kOld = {9, 9};

TEST(OutputFile, AppearsOnlyOnCommit) {
    TempDir dir;
    {
        psdf::OutputFile out(dir / "out.sdf");
        out.write(kNew);
        EXPECT_FALSE(fixtures::exists(dir / "out.sdf"));
        EXPECT_TRUE(fixtures::exists(out.temporary_path()));
        EXPECT_EQ(dir.path(), out.temporary_path().substr(0, dir.path().size()));  // beside the output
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
    out.commit();
    EXPECT_EQ(kNew, fixtures::read_bytes(dir / "old.sdf"));
    struct stat st {};
    ASSERT_EQ(0, stat((dir / "old.sdf").c_str(), &st));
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
            psdf::OutputFile out(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const psdf::Error& e) {
            EXPECT_EQ(c.message, e.what());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"folder", "plain"}), dir.entries());
}

TEST(OutputFile, AStopByASignalLeavesNoTemporaryFile) {
    for (int signal_number : {SIGINT, SIGTERM}) {
        TempDir dir;
        fixtures::write_bytes(dir / "old.sdf", kOld);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            psdf::OutputFile out(dir / "old.sdf");
            out.write(kNew);
            std::raise(signal_number);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(std::vector<std::string>{"old.sdf"}, dir.entries());
        EXPECT_EQ(kOld, fixtures::read_bytes(dir / "old.sdf"));
    }
}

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
