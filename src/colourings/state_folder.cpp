// The desktop's store of colourings in the user's state folder.
#include "colourings/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "files/home.h"
#include "files/small_file.h"

namespace platform {

namespace {

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A temporary file of a write in progress: ".<key>.colouring.<pid>.tmp".
bool is_temporary(const std::string& name) { return name.size() > 1 && name[0] == '.' && ends_with(name, ".tmp"); }

// Makes the folder and the missing folders above it, private to the user.
std::string make_folders(const std::string& path) {
    for (std::size_t at = 1; at != std::string::npos;) {
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make the folder " + part + ": " + std::strerror(errno);
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return path + " is not a folder";
    return "";
}

bool write_all(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

struct Entry {
    std::string name;
    std::uint64_t size;
    timespec written;
};

// The records in the folder (regular files with the record ending).
std::vector<Entry> records_in(const std::string& folder) {
    std::vector<Entry> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!ends_with(name, kRecordFileEnding) || name[0] == '.') continue;
        struct stat st;
        if (lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({name, static_cast<std::uint64_t>(st.st_size), st.st_mtim});
    }
    closedir(dir);
    return found;
}

// Temporary files left by a write that never finished (the program was
// killed during it): no write takes an hour, so older ones are litter.
void remove_stale_temporaries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t hour_ago = time(nullptr) - 3600;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        if (is_temporary(name) && lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_mtime < hour_ago)
            stale.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

}  // namespace

std::string state_folder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/pembol";
    return home_folder() + "/.local/state/pembol";
}

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)) {}

FolderStorage::~FolderStorage() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

std::optional<std::vector<std::uint8_t>> FolderStorage::load(const std::string& key, std::string& error) {
    // A record still on its way to the disk is the newest.
    flush();
    std::vector<std::uint8_t> bytes;
    int error_number = 0;
    error.clear();
    if (read_small_file(folder_ + "/" + key + kRecordFileEnding, kRecordMaxBytes, bytes, error, error_number))
        return bytes;
    if (error_number == ENOENT || error_number == ENOTDIR) error.clear();
    // A folder that cannot be read at all holds nothing of this picture's in
    // particular: the store as a whole is not working, which is told once.
    if (error_number == EACCES && ::access(folder_.c_str(), R_OK | X_OK) != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = "cannot read in " + folder_ + ": " + std::strerror(EACCES);
        error.clear();
    }
    return std::nullopt;
}

void FolderStorage::save(const std::string& key, std::vector<std::uint8_t> bytes) {
    // A folder that cannot be written is known at once (the writer would only
    // find out later); one that can is not looked at again.
    if (!folder_usable_) {
        std::string why = make_folders(folder_);
        if (why.empty() && ::access(folder_.c_str(), W_OK | X_OK) != 0)
            why = "cannot write in " + folder_ + ": " + std::strerror(errno);
        if (!why.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = why;
            return;
        }
        folder_usable_ = true;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == key; });
        if (same != pending_.end()) same->second = std::move(bytes);
        else pending_.emplace_back(key, std::move(bytes));
        if (!writer_.joinable()) {
            // The writer takes no signals: they stay the main thread's, which
            // may hold some back to end its own waits with them.
            sigset_t all, before;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, &before);
            writer_ = std::thread([this] { write_pending(); });
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
    }
    wake_.notify_all();
}

std::string FolderStorage::take_failure() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failure_, std::string());
}

void FolderStorage::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void FolderStorage::write_pending() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, with everything written
        auto [key, bytes] = std::move(pending_.front());
        pending_.erase(pending_.begin());
        writing_ = true;
        lock.unlock();
        std::string why = write_record_file(key, bytes);
        if (why.empty()) keep_within_budget(key);
        lock.lock();
        writing_ = false;
        if (!why.empty()) failure_ = why;
        idle_.notify_all();
    }
}

std::string FolderStorage::write_record_file(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    if (std::string why = make_folders(folder_); !why.empty()) return why;
    const std::string path = folder_ + "/" + key + kRecordFileEnding;
    const std::string temporary = folder_ + "/." + key + kRecordFileEnding + "." + std::to_string(getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write in " + folder_ + ": " + std::strerror(errno);
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    const int write_errno = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = ok ? errno : write_errno;
        ::unlink(temporary.c_str());
        return "cannot write in " + folder_ + ": " + std::strerror(why);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return "";
}

void FolderStorage::keep_within_budget(const std::string& just_written) {
    remove_stale_temporaries(folder_);
    std::vector<Entry> records = records_in(folder_);
    std::uint64_t total = 0;
    for (const Entry& e : records) total += e.size;
    if (total <= kStoreBudget) return;
    std::sort(records.begin(), records.end(), [](const Entry& a, const Entry& b) {
        return a.written.tv_sec != b.written.tv_sec ? a.written.tv_sec < b.written.tv_sec
                                                    : a.written.tv_nsec < b.written.tv_nsec;
    });
    const std::string keep = just_written + kRecordFileEnding;
    for (const Entry& e : records) {
        if (total <= kStoreBudget) break;
        if (e.name == keep) continue;
        if (::unlink((folder_ + "/" + e.name).c_str()) == 0) total -= e.size;
    }
}

Forgotten forget_colourings(const std::string& folder) {
    Forgotten result;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        if (errno != ENOENT) result.error = folder + ": " + std::strerror(errno);
        return result;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if ((ends_with(name, kRecordFileEnding) && name[0] != '.') || is_temporary(name)) names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            if (!is_temporary(name)) ++result.removed;
        } else if (result.error.empty()) {
            result.error = "cannot remove " + path + ": " + std::strerror(errno);
        }
    }
    return result;
}

}  // namespace platform
