// Reading a file whole, and writing outputs: files whole or not at all,
// streams and devices straight through.
#include "images/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "pagemaker/errors.h"

namespace psdf {

namespace {

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The descriptor a path such as /dev/stdout, /dev/fd/3 or /proc/self/fd/3
// names, or -1. Such a name is written as that descriptor itself, so that the
// bytes go where it goes (a terminal, a pipe, the file a shell redirected).
int named_descriptor(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    if (path == "/dev/stderr") return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::size_t n = std::strlen(prefix);
        if (path.size() <= n || path.compare(0, n, prefix) != 0) continue;
        int fd = 0;
        for (std::size_t k = n; k < path.size(); ++k) {
            if (path[k] < '0' || path[k] > '9' || fd > 100000) return -1;
            fd = fd * 10 + (path[k] - '0');
        }
        return fd;
    }
    return -1;
}

// Follows symbolic links from `path` to the node they end at, which need not
// exist yet; `st` is its lstat, `exists` whether there is one. `descriptor`
// is set when the links lead to a name of an open descriptor (/dev/stdout).
std::string follow_links(const std::string& path, struct stat& st, bool& exists, int& descriptor) {
    std::string at = path;
    for (int hops = 0;; ++hops) {
        if ((descriptor = named_descriptor(at)) >= 0) return at;
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) throw file_error(path, std::string("cannot write: ") + std::strerror(errno));
            exists = false;
            return at;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return at;
        }
        if (hops == 40) throw file_error(path, std::string("cannot write: ") + std::strerror(ELOOP));
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size() - 1);
        if (n < 0) throw file_error(path, std::string("cannot write: ") + std::strerror(errno));
        const std::string to(target.data(), static_cast<std::size_t>(n));
        at = to[0] == '/' ? to : folder_of(at) + "/" + to;
    }
}

}  // namespace

std::string size_text(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

void refuse_too_large(const std::string& path, std::uint64_t max_bytes, const char* kind) {
    throw file_error(path, "too large: it goes on past " + size_text(max_bytes) + " (pembol-sdf reads " + kind +
                               " of up to " + size_text(max_bytes) + ")");
}

std::FILE* open_input(const std::string& path, std::uint64_t max_bytes, const char* kind) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw file_error(path, std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    if (fstat(fileno(f), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            std::fclose(f);
            throw file_error(path, "cannot open: is a folder");
        }
        // A regular file says how long it is: one too long is refused unread.
        if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > max_bytes) {
            std::fclose(f);
            throw file_error(path, "too large: " + std::to_string(st.st_size) + " bytes (pembol-sdf reads " + kind +
                                       " of up to " + size_text(max_bytes) + ")");
        }
    }
    return f;
}

std::size_t read_start(std::FILE* file, const std::string& path, std::uint8_t* start, std::size_t size) {
    const std::size_t got = std::fread(start, 1, size, file);
    if (std::ferror(file)) {
        const int e = errno;
        std::fclose(file);
        throw file_error(path, std::string("cannot read: ") + std::strerror(e));
    }
    return got;
}

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::FILE* f = open_input(path, kMaxPictureFileBytes, "picture files");
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got;
    bool too_large = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (bytes.size() + got > kMaxPictureFileBytes) {
            too_large = true;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const bool failed = std::ferror(f) != 0;
    const int error_number = errno;
    std::fclose(f);
    if (too_large) refuse_too_large(path, kMaxPictureFileBytes, "picture files");
    if (failed) throw file_error(path, std::string("cannot read: ") + std::strerror(error_number));
    return bytes;
}

void refuse_same_file(const std::string& output, const std::vector<std::string>& inputs) {
    struct stat out {};
    if (output == "-" || ::stat(output.c_str(), &out) != 0) return;  // no such file yet: nothing to protect
    for (const auto& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw file_error(output, "is the same file as the input " + shown_name(input) +
                                         ": not written, so that the input stays as it is");
    }
}

OutputFile::OutputFile(std::string path, bool force) : path_(std::move(path)) {
    if (path_.empty()) throw Error("an output file name is empty");
    // A file size limit must end a write with EFBIG, an error of its own,
    // not with the signal that would stop the run at once.
    std::signal(SIGXFSZ, SIG_IGN);
    int fd = -1;
    struct stat st {};
    bool exists = false;
    int descriptor = path_ == "-" ? STDOUT_FILENO : -1;
    const std::string target = descriptor >= 0 ? path_ : follow_links(path_, st, exists, descriptor);
    if (descriptor >= 0) {
        fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) throw file_error(path_, std::string("cannot write: ") + std::strerror(errno));
    } else {
        if (exists && S_ISDIR(st.st_mode)) throw file_error(path_, "cannot write: is a folder");
        if (exists && S_ISSOCK(st.st_mode)) throw file_error(path_, "cannot write: is a socket");
        if (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
            fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (fd < 0) throw file_error(path_, std::string("cannot write: ") + std::strerror(errno));
        } else {
            // The file would be replaced by a rename, which its own
            // permissions do not stop; a file that no one (or not this user)
            // may write is kept, as cp keeps it. The mode bits count even for
            // root, who may write anything.
            if (exists && !force && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
                throw file_error(path_, "is write-protected: not replaced (--force replaces it)");
            if (const int e = pending_.open(folder_of(target), name_of(target), exists ? 0600 : 0666))
                throw file_error(path_, std::string("cannot write: ") + std::strerror(e));
            pending_file_ = true;
            replaces_ = exists;
            if (exists) {
                // The owner first: changing it clears the set-user-ID bits
                // that the mode then restores. Only root may give a file
                // away; anyone may keep a group they belong to.
                if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
                    ::fchown(pending_.fd(), st.st_uid, st.st_gid) != 0 &&
                    ::fchown(pending_.fd(), static_cast<uid_t>(-1), st.st_gid) != 0) {
                    // Not fatal: the new file belongs to this user.
                }
                ::fchmod(pending_.fd(), st.st_mode & 07777);
            }
            fd = ::fcntl(pending_.fd(), F_DUPFD_CLOEXEC, 0);
            if (fd < 0) fail("cannot write", errno);
        }
    }
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        const int e = errno;
        ::close(fd);
        fail("cannot write", e);
    }
}

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    // The pending file, if any, is discarded by its own destructor.
}

void OutputFile::fail(const std::string& what, int error_number) {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    pending_.discard();
    throw file_error(path_, what + ": " + std::strerror(error_number));
}

void OutputFile::write(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        fail("cannot write", errno);
}

void OutputFile::commit() {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail("cannot write", errno);
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail("cannot write", errno);
    if (!pending_file_) return;
    int e = replaces_ ? pending_.replace() : pending_.place_new(pending_.name());
    // A file that took the new name meanwhile is replaced, as it would have
    // been had it been there first.
    if (e == EEXIST && !replaces_) e = pending_.replace();
    if (e != 0) fail("cannot write", e);
}

}  // namespace psdf
