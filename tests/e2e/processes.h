// Child processes that never outlive the test, and commands run to their end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A folder of its own for one test, removed afterwards.
using TempFolder = support::TempDir;
using support::read_file;

// A child process. It is killed when the test process dies, and when this
// object goes away while it still runs.
class Child {
public:
    struct Options {
        std::string cwd;                                        // empty: the test's own
        std::map<std::string, std::optional<std::string>> env;  // set, or unset with nullopt
        std::string out_file, err_file;                         // empty: /dev/null
        int pass_fd = -1;                                       // an fd the child keeps open
    };
    Child() = default;
    Child(const std::vector<std::string>& argv, const Options& options);
    Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    ~Child() { kill_now(); }

    pid_t pid() const { return pid_; }
    bool running();
    // Waits at most `limit` for the end: the exit code, or minus the signal
    // that ended it; nothing when it still runs.
    std::optional<int> wait(Clock::duration limit);
    void signal(int sig);
    void kill_now();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end (killed after `limit`); its exit code and standard output.
struct CommandResult {
    int code = -1;  // -1000 when it had to be killed
    std::string out;
};
CommandResult run_command(const std::vector<std::string>& argv, const Child::Options& options,
                          Clock::duration limit = 10s);

}  // namespace e2e
