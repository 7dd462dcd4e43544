// Writing a new file for the user: made whole without a name, then linked
// under the first free one.
#include "book/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "book/free_name.h"

namespace platform {

namespace {

// Makes the folder when it is missing. Empty on success, else why not.
std::string make_folder(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : path + " is not a folder";
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return "";
    return "cannot make the folder " + path + ": " + std::strerror(errno);
}

bool write_all(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = write(fd, data.data() + at, data.size() - at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// The file being written before it has its name: one without any name
// (O_TMPFILE, linked through /proc/self/fd), or, where the file system or a
// missing /proc does not allow that, a hidden one that goes once linked.
class Unnamed {
public:
    explicit Unnamed(const std::string& folder) {
        if (access("/proc/self/fd", X_OK) == 0) {
            fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
            // Any failure but "not on this file system" is the folder's own.
            if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
        }
        temp_ = folder + "/.pembol-XXXXXX";
        fd_ = mkostemp(temp_.data(), O_CLOEXEC);
        if (fd_ < 0) temp_.clear();
        else fchmod(fd_, 0644);
    }
    ~Unnamed() {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) unlink(temp_.c_str());
    }
    Unnamed(const Unnamed&) = delete;
    Unnamed& operator=(const Unnamed&) = delete;

    int fd() const { return fd_; }
    // Gives the file the name `path`; false with errno set (EEXIST: taken).
    bool link_as(const std::string& path) const {
        if (!temp_.empty()) return link(temp_.c_str(), path.c_str()) == 0;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

private:
    int fd_ = -1;
    std::string temp_;  // the hidden file's name; empty for one without a name
};

}  // namespace

NewFile write_new_file(const std::string& folder, const std::string& base, const std::string& extension,
                       const std::vector<std::uint8_t>& bytes) {
    NewFile result;
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (std::string why = make_folder(folder.substr(0, slash)); !why.empty()) {
            result.error = why;
            return result;
        }
    }
    if (std::string why = make_folder(folder); !why.empty()) {
        result.error = why;
        return result;
    }
    const std::string first = folder + "/" + base + extension;
    const Unnamed file(folder);
    if (file.fd() < 0) {
        result.error = "cannot write " + first + ": " + std::strerror(errno);
        return result;
    }
    if (!write_all(file.fd(), bytes)) {
        result.error = "cannot write " + first + ": " + std::strerror(errno);
        return result;
    }
    const std::string path = first_free_name(folder + "/" + base, extension, [&](const std::string& candidate) {
        // A link never replaces a file that is there, even one made meanwhile.
        if (file.link_as(candidate)) return NameAttempt::Done;
        if (errno == EEXIST) return NameAttempt::Taken;
        result.error = "cannot write " + candidate + ": " + std::strerror(errno);
        return NameAttempt::Failed;
    });
    if (path.empty()) {
        if (result.error.empty()) result.error = "too many files named " + folder + "/" + base + "*" + extension;
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace platform
