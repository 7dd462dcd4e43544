// Running another program from a test to its end.
#include "support/run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "support/files.h"

// Starts a program, waits for its end and returns its exit code, peak memory and both output
// streams. The streams go to files in a temporary folder, so a child that writes a lot cannot
// block on a full pipe, and its input is empty.
extern char** environ;

namespace support {

ProgramRun run_program(std::vector<std::string> all) {
    TempDir logs;
    const std::string out = logs / "stdout", err = logs / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // These pointers lead into the strings of all, which must stay unchanged until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    ProgramRun r;
    const int spawned = posix_spawnp(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << all[0];
        return r;
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    r.peak_kib = usage.ru_maxrss;
    // A child killed by a signal reports as in a shell: signal 11 gives 139.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

}  // namespace support
