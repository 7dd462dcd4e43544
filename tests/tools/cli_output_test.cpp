// Where pembol-sdf's outputs go: each kind of node named as an output is
// written through or replaced as its kind asks, and is still that kind of
// node afterwards; a run killed or stopped by a file size limit in the middle
// of its write leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "tool_run.h"

extern char** environ;

namespace {

using fixtures::TempDir;
using fixtures::tool;

// A page of random colours: its PNG is large, as no compression shrinks it.
std::vector<std::uint8_t> noisy_picture(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> px(sdfformat::kPixels);
    for (auto& p : px) p = static_cast<std::uint8_t>(random() % 16);
    return sdfformat::encode_picture(px, "");
}

// The kind of node and where it leads, to compare before and after a run.
std::string node(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISCHR(st.st_mode)) return "character device";
    if (S_ISREG(st.st_mode)) return "file";
    return "other";
}

struct OutputCase {
    const char* name;
    std::string output;                         // "@" is the folder
    std::function<void(const TempDir&)> make;   // the node, before the run
    int code;
    std::string err;                            // "@" is the folder
    std::string node_after;                     // "@" is the folder
    std::string written;                        // the file that must hold the PNG ("" none, "-" standard output)
};

TEST(CliOutput, EachKindOfNodeIsWrittenThroughOrReplacedAndStaysWhatItWas) {
    TempDir refs;
    fixtures::write_bytes(refs / "p.sdf", noisy_picture(1));
    ASSERT_EQ(0, tool({"decode", refs / "p.sdf", refs / "ref.png"}).code);
    const auto png = fixtures::read_bytes(refs / "ref.png");
    auto old_file = [](const std::string& path) { fixtures::write_text(path, "old\n"); };

    const OutputCase cases[] = {
        {"regular", "@/out.png", [&](const TempDir& d) { old_file(d / "out.png"); }, 0, "", "file", "@/out.png"},
        {"new", "@/out.png", [](const TempDir&) {}, 0, "", "file", "@/out.png"},
        {"link to a file", "@/out.png",
         [&](const TempDir& d) {
             old_file(d / "target.png");
             std::filesystem::create_symlink("target.png", d / "out.png");
         },
         0, "", "link to target.png", "@/target.png"},
        {"dangling link", "@/out.png",
         [](const TempDir& d) { std::filesystem::create_symlink(d / "sub/../made.png", d / "out.png"); }, 0, "",
         "link to @/sub/../made.png", "@/made.png"},
        {"fifo with a reader", "@/out.png", [](const TempDir& d) { ASSERT_EQ(0, mkfifo((d / "out.png").c_str(), 0600)); },
         0, "", "fifo", "@/read.png"},
        {"/dev/null", "/dev/null", [](const TempDir&) {}, 0, "", "character device", ""},
        {"standard output", "-", [](const TempDir&) {}, 0, "", "", "-"},
        {"/dev/stdout", "/dev/stdout", [](const TempDir&) {}, 0, "", "link to /proc/self/fd/1", "-"},
        {"/dev/full", "/dev/full", [](const TempDir&) {}, 1,
         "pembol-sdf: /dev/full: cannot write: No space left on device\n", "character device", ""},
        {"folder", "@/sub", [](const TempDir&) {}, 1, "pembol-sdf: @/sub: cannot write: is a folder\n", "other", ""},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fixtures::write_bytes(dir / "p.sdf", noisy_picture(1));
        std::filesystem::create_directory(dir / "sub");
        c.make(dir);
        const std::string output = fixtures::at(c.output, dir);
        // A reader on the far side of a FIFO, as a pipeline would have.
        std::thread reader;
        if (node(output) == "fifo") {
            reader = std::thread([&] {
                std::ifstream in(output, std::ios::binary);
                std::ofstream(dir / "read.png", std::ios::binary) << in.rdbuf();
            });
        }
        const auto r = tool({"decode", dir / "p.sdf", output});
        if (reader.joinable()) reader.join();
        EXPECT_EQ(c.code, r.code) << r.err;
        EXPECT_EQ(fixtures::at(c.err, dir), r.err);
        if (!c.node_after.empty()) {
            EXPECT_EQ(fixtures::at(c.node_after, dir), node(output));
        }
        if (c.written == "-") {
            EXPECT_TRUE(r.out == std::string(png.begin(), png.end())) << r.out.size() << " bytes on standard output";
        } else if (!c.written.empty()) {
            EXPECT_EQ(png, fixtures::read_bytes(fixtures::at(c.written, dir)));
        } else {
            EXPECT_EQ("", r.out);
        }
    }
}

TEST(CliOutput, AReplacedFileKeepsItsModeAndOwnerAndIsANewFile) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", noisy_picture(2));
    const std::string out = dir / "out.png";
    fixtures::write_text(out, "old\n");
    ASSERT_EQ(0, chmod(out.c_str(), 0640));
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(0, chown(out.c_str(), 12345, 23456));  // another user's file
    }
    std::filesystem::create_hard_link(out, dir / "second-name.png");
    const auto r = tool({"decode", dir / "p.sdf", out});
    ASSERT_EQ(0, r.code) << r.err;
    struct stat st {};
    ASSERT_EQ(0, stat(out.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    if (root) {
        EXPECT_EQ(12345u, st.st_uid);
        EXPECT_EQ(23456u, st.st_gid);
    }
    EXPECT_EQ(1u, st.st_nlink);
    // The other name still holds the old contents: the output is a new file.
    EXPECT_EQ("old\n", fixtures::read_file(dir / "second-name.png"));
    EXPECT_NE("old\n", fixtures::read_file(out));
}

TEST(CliOutput, EveryCommandWritesToStandardOutput) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", noisy_picture(3));
    fixtures::write_grey_png(dir / "in.png", 320, 200, std::vector<std::uint8_t>(64000, 255));
    const std::vector<std::vector<std::string>> runs = {
        {"encode", dir / "in.png", "-"},
        {"decode", dir / "p.sdf", "-"},
        {"sheet", "-", dir / "p.sdf"},
    };
    for (const auto& args : runs) {
        const auto streamed = tool(args);
        ASSERT_EQ(0, streamed.code) << args[0] << ": " << streamed.err;
        auto to_file = args;
        std::replace(to_file.begin(), to_file.end(), std::string("-"), dir / "out.png");
        ASSERT_EQ(0, tool(to_file).code) << args[0];
        EXPECT_TRUE(streamed.out == fixtures::read_file(dir / "out.png")) << args[0];
    }
    const auto mixed = tool({"check", "--show", "-", dir / "p.sdf"});
    EXPECT_EQ(2, mixed.code);
    EXPECT_EQ("pembol-sdf: --show - would mix the drawing with the report on standard output: name a .png file "
              "(see pembol-sdf --help)\n",
              mixed.err);
}

TEST(CliOutput, OutputNamesAsLongAsAFolderHoldsWork) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", noisy_picture(4));
    for (std::size_t length : {244u, 255u}) {
        const std::string out = dir / (std::string(length - 4, 'n') + ".png");
        for (int run = 0; run < 2; ++run) {  // made, then replaced
            const auto r = tool({"decode", dir / "p.sdf", out});
            EXPECT_EQ(0, r.code) << length << ": " << r.err;
        }
        EXPECT_EQ("file", node(out));
    }
    EXPECT_EQ(3u, dir.entries().size());
}

// Starts the tool without waiting for it, its standard error to `err` (a
// file, or /dev/null); `file_size_limit` (bytes, 0 for none) is set in the
// child alone.
pid_t start_tool(const std::vector<std::string>& args, rlim_t file_size_limit = 0,
                 const std::string& err = "/dev/null") {
    std::vector<std::string> all = {PEMBOL_SDF_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err_fd, 2);
        if (file_size_limit) {
            const rlimit limit{file_size_limit, file_size_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(PEMBOL_SDF_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

// How many bytes the file the tool is writing in `dir` holds (an unnamed
// file shows as "dir/#inode (deleted)"), from its open descriptors.
long pending_bytes(pid_t pid, const std::string& dir, const std::vector<std::string>& known) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
        std::error_code e;
        const std::string to = std::filesystem::read_symlink(entry.path(), e).string();
        if (e || to.rfind(dir + "/", 0) != 0) continue;
        if (std::find(known.begin(), known.end(), to) != known.end()) continue;
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_size;
    }
    return -1;
}

TEST(CliOutput, AKillInTheMiddleOfAWriteLeavesNothing) {
    // A sheet is written as its pictures are read: with a FIFO as its last
    // picture the run waits, part-written, until the test opens the FIFO.
    TempDir dir;
    // Only an unnamed file can vanish with a killed run; a hidden name stays.
    const int unnamed = open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed < 0) GTEST_SKIP() << "the file system of " << dir.path() << " has no unnamed files (O_TMPFILE)";
    close(unnamed);
    fixtures::write_bytes(dir / "p.sdf", noisy_picture(5));
    ASSERT_EQ(0, mkfifo((dir / "last.sdf").c_str(), 0600));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an old sheet" : "a new sheet");
        if (existing) fixtures::write_text(dir / "sheet.png", "old\n");
        std::vector<std::string> args = {"sheet", "--force", "--columns", "1", dir / "sheet.png"};
        for (int k = 0; k < 6; ++k) args.push_back(dir / "p.sdf");
        args.push_back(dir / "last.sdf");
        const pid_t pid = start_tool(args);
        ASSERT_GT(pid, 0);
        const int fifo = open((dir / "last.sdf").c_str(), O_WRONLY);  // returns once the tool reads it
        ASSERT_GE(fifo, 0);
        EXPECT_GT(pending_bytes(pid, dir.path(), {dir / "p.sdf", dir / "last.sdf"}), 0);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fifo);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ((existing ? std::vector<std::string>{"last.sdf", "p.sdf", "sheet.png"}
                            : std::vector<std::string>{"last.sdf", "p.sdf"}),
                  dir.entries());
        if (existing) {
            EXPECT_EQ("old\n", fixtures::read_file(dir / "sheet.png"));
        }
    }
}

TEST(CliOutput, AFileSizeLimitIsAnErrorAndLeavesNothing) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", noisy_picture(6));
    TempDir logs;
    const std::string out = dir / "out.png";
    const pid_t pid = start_tool({"decode", "--x2", dir / "p.sdf", out}, 20000, logs / "err");  // the PNG has some 130 kB
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ("pembol-sdf: " + out + ": cannot write: File too large\n", fixtures::read_file(logs / "err"));
    EXPECT_EQ(std::vector<std::string>{"p.sdf"}, dir.entries());
}

}  // namespace
