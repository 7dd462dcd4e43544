// The desktop's store of colourings in the user's state folder.
#include "colourings/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <utility>

#include "colourings/colouring_record.h"
#include "files/home.h"
#include "files/small_file.h"
#include "language/words.h"

namespace colourings {

using files::home_folder;
using files::read_small_file;

namespace {

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool is_record_name(const std::string& name) { return name.size() > 1 && name[0] != '.' && ends_with(name, kRecordFileEnding); }

// A temporary file of one of our writes: ".<record name>.<pid>.tmp".
bool is_temporary(const std::string& name) {
    if (name.size() < 2 || name[0] != '.' || !ends_with(name, ".tmp")) return false;
    const std::string inner = name.substr(1, name.size() - 5);
    const std::size_t dot = inner.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == inner.size()) return false;
    if (inner.find_first_not_of("0123456789", dot + 1) != std::string::npos) return false;
    return is_record_name(inner.substr(0, dot));
}

// What went wrong with `path`, in words that name the cause.
std::string trouble(const std::string& path, int error_number) {
    switch (error_number) {
        case EISDIR: return language::format(_("%s is a folder, not a kept colouring"), path.c_str());
        case ENOSPC:
        case EDQUOT: return language::format(_("the disk is full (%s)"), path.c_str());
        case EROFS: return language::format(_("%s is on a disk that cannot be written"), path.c_str());
        case EMFILE:
        case ENFILE: return _("too many files are open");
        case ENOMEM: return _("there is not enough memory");
        default: return language::format(_("cannot write %s: %s"), path.c_str(), std::strerror(error_number));
    }
}

// Makes the folder and the missing folders above it, private to the user.
std::string make_folders(const std::string& path) {
    for (std::size_t at = 1; at != std::string::npos;) {
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            const int error_number = errno;
            return language::format(_("cannot make the folder %s: %s"), part.c_str(), std::strerror(error_number));
        }
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return language::format(_("%s is not a folder"), path.c_str());
    return "";
}

bool write_all(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// The head of the record file `path` (its picture and last-coloured time);
// nothing when it cannot be read or is no record.
std::optional<RecordHead> head_of_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::uint8_t bytes[512];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    return read_record_head(bytes, static_cast<std::size_t>(n));
}

struct OnDisk {
    std::string name;
    std::uint64_t size;
    std::optional<std::uint64_t> coloured_at;  // nothing: unreadable (never removed)
};

// The records in the folder (regular files with the record ending).
std::vector<OnDisk> records_in(const std::string& folder) {
    std::vector<OnDisk> found;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!is_record_name(name)) continue;
        struct stat st;
        if (lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        OnDisk r{name, static_cast<std::uint64_t>(st.st_size), std::nullopt};
        if (const std::optional<RecordHead> head = head_of_file(folder + "/" + name)) r.coloured_at = head->coloured_at;
        found.push_back(std::move(r));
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

// What a forget wrote last into the marker ("" before the first forget).
std::string marker_content(int fd) {
    char text[64];
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

std::string read_marker(const std::string& folder) {
    const int fd = ::open((folder + "/" + kForgetMarker).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    std::string content = marker_content(fd);
    ::close(fd);
    return content;
}

// The byte of ".open" that stands for window `slot` of the picture `key`.
off_t lock_offset(const std::string& key, int slot) {
    std::uint64_t v = std::strtoull(key.substr(0, 16).c_str(), nullptr, 16);
    return static_cast<off_t>((v & 0xFFFFFFFFFFFFull) * kWindowsPerPicture + static_cast<std::uint64_t>(slot));
}

bool lock_byte(int fd, off_t at, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when no window holds slot `slot` of the picture (asked through a
// description of the file of its own, which no lock of ours is on).
bool slot_free(const std::string& folder, const std::string& key, int slot) {
    const int fd = ::open((folder + "/" + kOpenPictures).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = lock_offset(key, slot);
    lock.l_len = 1;
    const bool free = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    ::close(fd);
    return free;
}

std::string file_key(const std::string& key, int slot) { return slot == 0 ? key : key + "~" + std::to_string(slot); }

void say(const std::string& line) {
    std::fprintf(stderr, "pembol: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

// What the window's thread and the writer share; the writer holds it as long
// as it runs, which may be past the storage's end.
struct FolderStorage::Shared {
    struct Entry {
        std::string key;         // the picture's
        std::string file;        // the record file's key (the picture's, or its window's)
        std::vector<std::uint8_t> bytes;
        std::string generation;  // the forget marker when the picture was drawn
    };

    std::string folder;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::vector<Entry> pending;
    std::optional<Entry> in_flight;
    bool stopping = false;
    bool writer_started = false, no_writer = false;
    std::string failure;
    FailureListener listener = nullptr;
    std::map<std::string, std::string> generation;             // by picture, when it was drawn
    std::set<std::string> forgotten;                           // pictures a forget ended
    std::map<std::string, std::vector<std::string>> absorbed;  // record files joined into a picture's
    bool forget_told = false;
    std::optional<std::uint64_t> newest;                       // the latest last-coloured time in the folder

    // Tells a failure: to the listener at once, else kept for take_failure.
    void fail(const std::string& why) {
        FailureListener tell = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (listener == nullptr) {
                failure = why;
                return;
            }
            tell = listener;
        }
        tell(why);
    }

    void write(Entry& entry);
    std::string write_file(Entry& entry);
    void keep_within_budget(const std::string& just_written);
};

namespace {

void write_pending(const std::shared_ptr<FolderStorage::Shared>& shared) {
    FolderStorage::Shared& s = *shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stopping || !s.pending.empty(); });
        if (s.pending.empty()) return;  // stopping, with everything written
        s.in_flight = std::move(s.pending.front());
        s.pending.erase(s.pending.begin());
        lock.unlock();
        s.write(*s.in_flight);
        lock.lock();
        s.in_flight.reset();
        s.idle.notify_all();
    }
}

}  // namespace

void FolderStorage::Shared::write(Entry& entry) {
    std::string why;
    try {
        why = write_file(entry);
    } catch (const std::bad_alloc&) {
        why = _("there is not enough memory");
    }
    if (!why.empty()) fail(why);
}

std::string FolderStorage::Shared::write_file(Entry& entry) {
    if (std::string why = make_folders(folder); !why.empty()) return why;
    // The forget's marker, held shared for the whole write: a forget (which
    // holds it alone) comes wholly before this write or wholly after it.
    const int marker = ::open((folder + "/" + kForgetMarker).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marker >= 0) {
        while (::flock(marker, LOCK_SH) != 0 && errno == EINTR) {
        }
        if (marker_content(marker) != entry.generation) {
            ::close(marker);
            bool tell = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                forgotten.insert(entry.key);
                tell = !std::exchange(forget_told, true);
            }
            if (tell) say(_("the kept colourings were forgotten: what was coloured before is not kept"));
            return "";
        }
    }
    struct MarkerHeld {
        int fd;
        ~MarkerHeld() {
            if (fd >= 0) ::close(fd);
        }
    } held{marker};

    // The last-coloured time never goes back in the folder, also when the
    // clock does: the order of the records is the order they were coloured in.
    if (!newest) {
        std::uint64_t latest = 0;
        for (const OnDisk& r : records_in(folder)) latest = std::max(latest, r.coloured_at.value_or(0));
        newest = latest;
    }
    const std::uint64_t now = static_cast<std::uint64_t>(std::time(nullptr));
    const std::uint64_t stamp = std::max(now, *newest + 1);
    if (restamp_record(entry.bytes, stamp)) newest = stamp;

    const std::string path = folder + "/" + entry.file + kRecordFileEnding;
    const std::string temporary = folder + "/." + entry.file + kRecordFileEnding + "." + std::to_string(getpid()) + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return trouble(folder, errno);
    bool ok = write_all(fd, entry.bytes) && ::fsync(fd) == 0;
    const int write_errno = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = ok ? errno : write_errno;
        ::unlink(temporary.c_str());
        return trouble(ok ? path : folder, why);
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The records joined into this one go, unless a window took theirs meanwhile.
    std::vector<std::string> joined;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = absorbed.find(entry.file); it != absorbed.end()) {
            joined = std::move(it->second);
            absorbed.erase(it);
        }
    }
    for (const std::string& other : joined) {
        const std::size_t tilde = other.find('~');
        const int slot = tilde == std::string::npos ? 0 : std::atoi(other.c_str() + tilde + 1);
        if (slot_free(folder, entry.key, slot)) ::unlink((folder + "/" + other + kRecordFileEnding).c_str());
    }
    keep_within_budget(entry.file);
    return "";
}

void FolderStorage::Shared::keep_within_budget(const std::string& just_written) {
    remove_stale_temporaries(folder);
    std::vector<OnDisk> records = records_in(folder);
    std::uint64_t total = 0;
    for (const OnDisk& r : records) total += r.size;
    if (total <= kStoreBudget) return;
    std::sort(records.begin(), records.end(), [](const OnDisk& a, const OnDisk& b) {
        return a.coloured_at != b.coloured_at ? a.coloured_at.value_or(0) < b.coloured_at.value_or(0) : a.name < b.name;
    });
    const std::string keep = just_written + kRecordFileEnding;
    for (const OnDisk& r : records) {
        if (total <= kStoreBudget) break;
        // A record that cannot be read may be sound: it is not ours to remove.
        if (r.name == keep || !r.coloured_at) continue;
        if (::unlink((folder + "/" + r.name).c_str()) == 0) total -= r.size;
    }
}

std::string state_folder() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/pembol";
    return home_folder() + "/.local/state/pembol";
}

FolderStorage::FolderStorage(std::string folder) : folder_(std::move(folder)), shared_(std::make_shared<Shared>()) {
    shared_->folder = folder_;
}

FolderStorage::~FolderStorage() {
    finish(kEndWaitMs);
    if (open_pictures_ >= 0) ::close(open_pictures_);
}

void FolderStorage::on_failure(FailureListener listener) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->listener = listener;
}

void FolderStorage::take_picture(const std::string& key) {
    if (key == locked_) return;
    if (open_pictures_ >= 0 && !locked_.empty()) lock_byte(open_pictures_, lock_offset(locked_, slot_), F_UNLCK);
    locked_ = key;
    slot_ = 0;
    if (open_pictures_ < 0) {
        if (!make_folders(folder_).empty()) return;
        open_pictures_ = ::open((folder_ + "/" + kOpenPictures).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (open_pictures_ < 0) return;  // no locks: every window writes the picture's own record
    }
    for (int slot = 0; slot < kWindowsPerPicture; ++slot)
        if (lock_byte(open_pictures_, lock_offset(key, slot), F_WRLCK)) {
            slot_ = slot;
            return;
        }
    // As many windows as slots: this one shares the last slot's record.
    slot_ = kWindowsPerPicture - 1;
}

std::optional<std::vector<std::uint8_t>> FolderStorage::load(const std::string& key, std::string& error) {
    error.clear();
    take_picture(key);
    const std::string generation = read_marker(folder_);
    const std::string own = file_key(key, slot_);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->generation[key] = generation;
        shared_->forgotten.erase(key);
        shared_->absorbed.erase(own);
        // A record still on its way to the disk is the newest: no waiting for it.
        for (auto it = shared_->pending.rbegin(); it != shared_->pending.rend(); ++it)
            if (it->file == own && it->generation == generation) return it->bytes;
        if (shared_->in_flight && shared_->in_flight->file == own && shared_->in_flight->generation == generation)
            return shared_->in_flight->bytes;
    }
    // The picture's record, and those of windows gone that coloured it beside
    // another (the first window's joins them all; a later window only its own).
    std::vector<std::string> files = {key};
    if (slot_ == 0) {
        for (int slot = 1; slot < kWindowsPerPicture; ++slot)
            if (slot_free(folder_, key, slot)) files.push_back(file_key(key, slot));
    } else {
        files.push_back(own);
    }
    std::vector<ColouringRecord> found;
    std::vector<std::vector<std::uint8_t>> found_bytes;
    std::vector<std::string> joined;
    for (const std::string& file : files) {
        std::vector<std::uint8_t> bytes;
        std::string why;
        int error_number = 0;
        const std::string path = folder_ + "/" + file + kRecordFileEnding;
        // A record of this process still on its way to the disk is the
        // newest of that file; one not begun yet is joined instead of written.
        bool in_memory = false;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            auto& pending = shared_->pending;
            for (auto it = pending.begin(); it != pending.end(); ++it)
                if (it->file == file && it->generation == generation) {
                    bytes = std::move(it->bytes);
                    pending.erase(it);
                    in_memory = true;
                    break;
                }
            if (!in_memory && shared_->in_flight && shared_->in_flight->file == file &&
                shared_->in_flight->generation == generation) {
                bytes = shared_->in_flight->bytes;
                in_memory = true;
            }
        }
        if (!in_memory && !read_small_file(path, kRecordMaxBytes, bytes, why, error_number)) {
            if (error_number == ENOENT || error_number == ENOTDIR) continue;
            // A folder that cannot be read at all holds nothing of this
            // picture's in particular: the store as a whole is not working.
            if (error_number == EACCES && ::access(folder_.c_str(), R_OK | X_OK) != 0) {
                shared_->fail(language::format(_("cannot read in %s: %s"), folder_.c_str(), std::strerror(EACCES)));
                return std::nullopt;
            }
            if (file == own) {
                struct stat st;
                const bool folder_there = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                error = folder_there ? language::format(_("%s is a folder, not a kept colouring"), path.c_str()) : path + ": " + why;
                return std::nullopt;
            }
            continue;  // another window's record, unreadable: left where it is
        }
        RecordRead read = read_record(bytes.data(), bytes.size());
        if (!read.record) {
            if (file == own) return bytes;  // the store says what is wrong with it
            continue;
        }
        if (!found.empty() && !(read.record->picture == found.front().picture)) continue;
        found.push_back(std::move(*read.record));
        found_bytes.push_back(std::move(bytes));
        if (file != own && file != key) joined.push_back(file);
    }
    if (found.empty()) return std::nullopt;
    if (found.size() == 1 && joined.empty()) return std::move(found_bytes.front());
    // Oldest colouring first, so that the first take-back reaches the newest.
    std::stable_sort(found.begin(), found.end(),
                     [](const ColouringRecord& a, const ColouringRecord& b) { return a.coloured_at < b.coloured_at; });
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->absorbed[own] = joined;
    }
    return write_record(join_records(std::move(found)));
}

void FolderStorage::save(const std::string& key, std::vector<std::uint8_t> bytes) {
    // A folder that cannot be written is known at once (the writer would only
    // find out later); one that can is not looked at again.
    if (!folder_usable_) {
        std::string why = make_folders(folder_);
        if (why.empty() && ::access(folder_.c_str(), W_OK | X_OK) != 0) {
            const int error_number = errno;
            why = language::format(_("cannot write in %s: %s"), folder_.c_str(), std::strerror(error_number));
        }
        if (!why.empty()) {
            shared_->fail(why);
            return;
        }
        folder_usable_ = true;
    }
    Shared& s = *shared_;
    bool inline_write = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.forgotten.count(key) != 0) return;  // a forget came after this colouring began
        const auto generation = s.generation.find(key);
        Shared::Entry entry{key, key == locked_ ? file_key(key, slot_) : key, std::move(bytes),
                            generation == s.generation.end() ? read_marker(folder_) : generation->second};
        auto same = std::find_if(s.pending.begin(), s.pending.end(), [&](const auto& p) { return p.file == entry.file; });
        if (same != s.pending.end()) *same = std::move(entry);
        else s.pending.push_back(std::move(entry));
        if (!s.writer_started && !s.no_writer) {
            // The writer takes no signals: they stay the main thread's, which
            // may hold some back to end its own waits with them.
            sigset_t all, before;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, &before);
            try {
                writer_ = std::thread(write_pending, shared_);
                s.writer_started = true;
            } catch (const std::system_error& e) {
                s.no_writer = true;
                // TRANSLATORS: %s is the system's reason, such as "Resource temporarily unavailable".
                say(language::format(_("no thread could be started to write colourings (%s): they are written as "
                                       "they come, which the window may wait for"),
                                     e.what()));
            }
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
        inline_write = s.no_writer;
    }
    if (inline_write) {
        for (;;) {
            Shared::Entry entry;
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                if (s.pending.empty()) break;
                entry = std::move(s.pending.front());
                s.pending.erase(s.pending.begin());
            }
            s.write(entry);
        }
        return;
    }
    s.wake.notify_all();
}

std::string FolderStorage::take_failure() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->failure, std::string());
}

void FolderStorage::flush() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return shared_->pending.empty() && !shared_->in_flight; });
}

bool FolderStorage::finish(int limit_ms) {
    Shared& s = *shared_;
    std::vector<std::string> unwritten;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        const bool written = s.idle.wait_for(lock, std::chrono::milliseconds(limit_ms),
                                             [&] { return s.pending.empty() && !s.in_flight; });
        s.stopping = true;
        if (!written) {
            auto name_of = [](const Shared::Entry& e) {
                const std::optional<RecordHead> head = read_record_head(e.bytes.data(), e.bytes.size());
                return head ? head->picture.name : e.file;
            };
            if (s.in_flight) unwritten.push_back(name_of(*s.in_flight));
            for (const Shared::Entry& e : s.pending) unwritten.push_back(name_of(e));
        }
    }
    s.wake.notify_all();
    if (unwritten.empty()) {
        if (writer_.joinable()) writer_.join();
        return true;
    }
    for (const std::string& name : unwritten)
        say(language::format(_("the colouring of %s could not be kept: the disk did not finish writing it in time"), name.c_str()));
    // The writer keeps what it shares; it may still finish while the process ends.
    if (writer_.joinable()) writer_.detach();
    return false;
}

namespace {

// Why the mark of a forget could not be made in `folder`.
std::string cannot_mark(const std::string& folder, int error_number) {
    return language::format(_("cannot mark %s as forgotten for the windows still open: %s"), folder.c_str(),
                            std::strerror(error_number));
}

}  // namespace

Forgotten forget_colourings(const std::string& folder) {
    Forgotten result;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        if (errno != ENOENT) result.error = folder + ": " + std::strerror(errno);
        return result;
    }
    // The mark first, under the lock every write takes: a window still open
    // sees it before it writes again, and a write under way ends before the
    // records go.
    const int marker = ::open((folder + "/" + kForgetMarker).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (marker >= 0) {
        while (::flock(marker, LOCK_EX) != 0 && errno == EINTR) {
        }
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const std::string mark = std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) + "." +
                                 std::to_string(getpid()) + "\n";
        if (::ftruncate(marker, 0) != 0 || ::pwrite(marker, mark.data(), mark.size(), 0) != static_cast<ssize_t>(mark.size()))
            result.error = cannot_mark(folder, errno);
    } else if (errno != ENOENT) {
        result.error = cannot_mark(folder, errno);
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (is_record_name(name) || is_temporary(name)) names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (result.error.empty())
                result.error = language::format(_("%s is a folder, not a kept colouring: it is left as it is"), path.c_str());
            continue;
        }
        // A link goes itself; what it points to is not ours.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) {
            if (!is_temporary(name)) ++result.removed;
        } else if (result.error.empty()) {
            const int error_number = errno;
            result.error = language::format(_("cannot remove %s: %s"), path.c_str(), std::strerror(error_number));
        }
    }
    if (marker >= 0) ::close(marker);
    return result;
}

}  // namespace colourings
