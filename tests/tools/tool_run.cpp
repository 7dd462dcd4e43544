// Running the built pembol-sdf binary from a test.
#include "tool_run.h"

#include <algorithm>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "fixtures.h"

extern char** environ;

namespace fixtures {

ToolRun tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {PEMBOL_SDF_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(all);
}

ToolRun run_program(std::vector<std::string> all) {
    TempDir logs;
    const std::string out = logs / "stdout", err = logs / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    ToolRun r;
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
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

std::string at(const std::string& s, const TempDir& dir) {
    std::string r = s;
    for (std::size_t p; (p = r.find('@')) != std::string::npos;) r.replace(p, 1, dir.path());
    return r;
}

int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace fixtures
