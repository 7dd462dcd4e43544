// Writing a file unseen and putting it in place whole: O_TMPFILE and linkat
// where the file system has them, a hidden temporary name otherwise.
#include "pending/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace pending {

namespace {

constexpr std::size_t kMaxName = NAME_MAX;  // 255 on Linux's file systems
const char kHiddenSuffix[] = ".tmp-XXXXXX";

// The hidden names that exist while a run goes on, for the signal handler: a
// run stopped by Ctrl-C, a hang-up or a kill must not leave them behind.
// Fixed slots of plain characters, so the handler touches nothing else.
constexpr int kSlots = 4;
char g_hidden[kSlots][PATH_MAX];
std::atomic<bool> g_in_use[kSlots];

// The signals that remove the hidden names (all that end a process by
// default and can be caught), and what each did before.
constexpr int kStopSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,    SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                                SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGIO,   SIGPWR};
struct sigaction g_before[std::size(kStopSignals)];

void remove_hidden_and_go_on(int signal_number, siginfo_t* info, void* context) {
    for (int k = 0; k < kSlots; ++k)
        if (g_in_use[k].load()) ::unlink(g_hidden[k]);
    for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
        if (kStopSignals[k] != signal_number) continue;
        // A handler the process had (a window's quit, a crash reporter's) is
        // called as before; otherwise the signal does what it did by default.
        const struct sigaction& before = g_before[k];
        if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal_number, info, context);
            return;
        }
        if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
            before.sa_handler(signal_number);
            return;
        }
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
}

void install_handlers() {
    static const bool installed = [] {
        for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
            sigaction(kStopSignals[k], nullptr, &g_before[k]);
            // A signal the caller chose to ignore stays ignored.
            if ((g_before[k].sa_flags & SA_SIGINFO) == 0 && g_before[k].sa_handler == SIG_IGN) continue;
            struct sigaction ours {};
            ours.sa_sigaction = remove_hidden_and_go_on;
            sigemptyset(&ours.sa_mask);
            ours.sa_flags = SA_SIGINFO | (g_before[k].sa_flags & (SA_RESTART | SA_ONSTACK));
            sigaction(kStopSignals[k], &ours, nullptr);
        }
        return true;
    }();
    (void)installed;
}

int remember_hidden(const std::string& path) {
    install_handlers();
    if (path.size() >= PATH_MAX) return -1;
    for (int k = 0; k < kSlots; ++k) {
        if (g_in_use[k].load()) continue;
        std::memcpy(g_hidden[k], path.c_str(), path.size() + 1);
        g_in_use[k].store(true);
        return k;
    }
    return -1;  // more at once than the slots: still removed on every error path
}

void forget_hidden(const std::string& path) {
    for (int k = 0; k < kSlots; ++k)
        if (g_in_use[k].load() && path == g_hidden[k]) g_in_use[k].store(false);
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Gives the unnamed file `fd` the name `to`; EEXIST when `to` is taken.
int link_unnamed(int fd, const std::string& to) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    const int via_proc = errno;
    if (via_proc != ENOENT) return via_proc;
    // No /proc: linking the descriptor itself needs CAP_DAC_READ_SEARCH.
    if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return via_proc;
}

// Links the unnamed file `fd` under a hidden name in `folder` for `name`
// that is free at this moment (the pattern's X's made of the process id and
// a count, the next count when a name is taken).
int link_unnamed_to_hidden(int fd, const std::string& folder, const std::string& name, std::string& hidden) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long count = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = joined(folder, hidden_pattern(name));
        unsigned long n = static_cast<unsigned long>(::getpid()) * 1000003ul + count++;
        for (std::size_t k = path.size() - 6; k < path.size(); ++k, n /= 62) path[k] = letters[n % 62];
        const int slot = remember_hidden(path);
        const int e = link_unnamed(fd, path);
        if (e == 0) {
            hidden = path;
            return 0;
        }
        if (slot >= 0) g_in_use[slot].store(false);
        if (e != EEXIST) return e;
    }
    return EEXIST;
}

}  // namespace

bool is_hidden_name(const std::string& name) {
    const std::size_t suffix = sizeof kHiddenSuffix - 1;
    if (name.size() < suffix + 2 || name[0] != '.') return false;
    const std::size_t at = name.size() - suffix;
    if (name.compare(at, suffix - 6, kHiddenSuffix, suffix - 6) != 0) return false;
    for (std::size_t k = name.size() - 6; k < name.size(); ++k) {
        const char c = name[k];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void remove_stale_hidden(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    const std::time_t old = std::time(nullptr) - kStaleHiddenSeconds;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!is_hidden_name(name)) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < old) stale.push_back(name);
    }
    for (const std::string& name : stale) ::unlinkat(::dirfd(dir), name.c_str(), 0);
    ::closedir(dir);
}

std::string hidden_pattern(const std::string& name) {
    const std::size_t room = kMaxName - 1 - (sizeof kHiddenSuffix - 1);
    return std::string(".").append(name, 0, room) + kHiddenSuffix;
}

PendingFile::~PendingFile() { discard(); }

int PendingFile::open(const std::string& folder, const std::string& name, mode_t mode, bool unnamed) {
    discard();
    folder_ = folder;
    name_ = name;
    placed_ = false;
    remove_stale_hidden(folder);
    if (unnamed) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            unnamed_ = true;
            return 0;
        }
        // Only a file system (or kernel) without unnamed files falls back;
        // any other failure is the folder's and is reported.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    unnamed_ = false;
    std::string pattern = joined(folder, hidden_pattern(name));
    install_handlers();
    // Blocked while the name is made and remembered, so that no signal
    // finds a file that is not yet on the list.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    const int e = errno;
    if (fd_ >= 0) {
        hidden_ = pattern;
        remember_hidden(hidden_);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (fd_ < 0) return e;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no umask: its umask() answers 0777,
    // which would leave the file no permission at all.
    ::fchmod(fd_, mode);
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, mode & ~mask);  // else it keeps mkstemp's private mode
#endif
    return 0;
}

int PendingFile::sync() {
    // Devices and file systems that cannot sync say so; the data are written.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

int PendingFile::replace() {
    if (fd_ < 0) return EBADF;
    if (const int e = sync()) return e;
    const std::string target = joined(folder_, name_);
    if (unnamed_) {
        // linkat cannot replace a name: the file gets a hidden name for the
        // moment of the rename, once it is complete.
        if (const int e = link_unnamed_to_hidden(fd_, folder_, name_, hidden_)) return e;
    }
    if (std::rename(hidden_.c_str(), target.c_str()) != 0) {
        const int e = errno;
        if (unnamed_) {
            ::unlink(hidden_.c_str());
            forget_hidden(hidden_);
            hidden_.clear();
        }
        return e;
    }
    forget_hidden(hidden_);
    hidden_.clear();
    placed_ = true;
    ::close(fd_);
    fd_ = -1;
    return 0;
}

int PendingFile::place_new(const std::string& name) {
    if (fd_ < 0) return EBADF;
    if (const int e = sync()) return e;
    const std::string target = joined(folder_, name);
    if (unnamed_) {
        if (const int e = link_unnamed(fd_, target)) return e;
    } else {
#if defined(RENAME_NOREPLACE)
        const int renamed = ::renameat2(AT_FDCWD, hidden_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
#else
        errno = ENOSYS;  // a C library without renameat2 (the browser's)
        const int renamed = -1;
#endif
        if (renamed != 0) {
            if (errno != EINVAL && errno != ENOSYS) return errno;
            // A file system without renameat2's flags: a link fails as well
            // when the name is taken.
            if (::link(hidden_.c_str(), target.c_str()) == 0) {
                ::unlink(hidden_.c_str());
            } else {
                const int linked = errno;
                if (linked != EMLINK && linked != EPERM && linked != ENOSYS && linked != EOPNOTSUPP) return linked;
                // Nor hard links (the browser's file system): the name is
                // taken first by an empty file of our own, made only where
                // none is, and the whole file is then renamed over it.
                const int reserved = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (reserved < 0) return errno;
                ::close(reserved);
                if (std::rename(hidden_.c_str(), target.c_str()) != 0) {
                    const int e = errno;
                    ::unlink(target.c_str());
                    return e;
                }
            }
        }
        forget_hidden(hidden_);
        hidden_.clear();
    }
    name_ = name;
    placed_ = true;
    ::close(fd_);
    fd_ = -1;
    return 0;
}

void PendingFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!placed_ && !hidden_.empty()) {
        ::unlink(hidden_.c_str());
        forget_hidden(hidden_);
    }
    hidden_.clear();
}

}  // namespace pending
