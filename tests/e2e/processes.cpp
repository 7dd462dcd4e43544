// Child processes: forked with everything they need made beforehand, killed
// with the test process, and waited for with a limit.
#include "processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// Starts a program with fork and exec and follows it through two fields, the pid and the stored
// status. The constructor builds the argument and environment arrays, then the forked child
// redirects its streams and execs, exiting with 127 if that fails. wait() reaps the child and
// stores its status, after which signal() and kill_now() leave that pid alone. run_command()
// combines this with a temporary output file and a time limit.
extern char** environ;

namespace e2e {

Child::Child(const std::vector<std::string>& argv, const Options& options) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        // Inherited entries named in the options are dropped here, so an override does not appear
        // twice and a nullopt value stays unset.
        if (options.env.count(key) == 0) env_strings.push_back(entry);
    }
    for (const auto& [key, value] : options.env)
        if (value) env_strings.push_back(key + "=" + *value);
    std::vector<char*> envp, args;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);
    const char* out = options.out_file.empty() ? "/dev/null" : options.out_file.c_str();
    const char* err = options.err_file.empty() ? "/dev/null" : options.err_file.c_str();
    const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ == 0) {
        // Whatever happens to the test, this child does not outlive it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect would send no death signal; the changed
        // parent id reveals that.
        if (getppid() != parent) _exit(127);
        setpgid(0, 0);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int r = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || r < 0) _exit(127);
        dup2(in, 0);
        dup2(o, 1);
        dup2(r, 2);
        // Clearing the descriptor flags removes close-on-exec, so the descriptor survives the
        // exec.
        if (options.pass_fd >= 0) fcntl(options.pass_fd, F_SETFD, 0);
        if (cwd != nullptr && chdir(cwd) != 0) _exit(127);
        // This takes args[0] as a path and returns only on failure; execvpe then searches PATH for
        // a bare name.
        execve(args[0], args.data(), envp.data());
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The child held so far must be ended and reaped before its pid is overwritten.
        kill_now();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

bool Child::running() { return pid_ > 0 && !wait(0s).has_value(); }

std::optional<int> Child::wait(Clock::duration limit) {
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    const auto end = Clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
            // Exit code 3 gives 3; death by SIGTERM gives -15.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return status_;
        }
        if (got < 0) return std::nullopt;
        // Tested after waitpid, so a zero limit, as in running(), still polls once.
        if (Clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

void Child::signal(int sig) {
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

void Child::kill_now() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = -SIGKILL;
    }
}

CommandResult run_command(const std::vector<std::string>& argv, const Child::Options& options,
                          Clock::duration limit) {
    TempFolder scratch;
    Child::Options o = options;
    o.out_file = scratch.file("out");
    Child child(argv, o);
    CommandResult result;
    if (auto code = child.wait(limit)) result.code = *code;
    else {
        child.kill_now();
        // Outside the range of exit codes (0 to 255) and negated signal numbers.
        result.code = -1000;
    }
    result.out = read_file(o.out_file);
    return result;
}

}  // namespace e2e
