// Reading a file whole, and writing outputs whole or not at all: a temporary
// file beside the target, renamed over it only once complete.
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "errors.h"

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

// The temporary file being written, for the signal handler: a run stopped
// with Ctrl-C or killed must not leave it behind either.
char g_pending[4096];

void remove_pending(int signal_number) {
    if (g_pending[0] != '\0') ::unlink(g_pending);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void set_pending(const std::string& temp) {
    static const bool handlers = [] {
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, remove_pending);
        return true;
    }();
    (void)handlers;
    if (temp.size() < sizeof g_pending) {
        std::memcpy(g_pending, temp.c_str(), temp.size() + 1);
    }
}

void clear_pending() { g_pending[0] = '\0'; }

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
    if (::stat(output.c_str(), &out) != 0) return;  // no such file yet: nothing to protect
    for (const auto& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw file_error(output, "is the same file as the input " + input +
                                         ": not written, so that the input stays as it is");
    }
}

OutputFile::OutputFile(std::string path, bool force) : path_(std::move(path)) {
    if (path_.empty()) throw Error("an output file name is empty");
    struct stat st {};
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw file_error(path_, "cannot write: is a folder");
    // The file would be replaced by a rename, which its own permissions do not
    // stop; a file that no one (or not this user) may write is kept, as cp
    // keeps it. The mode bits count even for root, who may write anything.
    if (exists && !force && ((st.st_mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0))
        throw file_error(path_, "is write-protected: not replaced (--force replaces it)");

    std::string pattern = folder_of(path_) + "/." + name_of(path_) + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw file_error(path_, std::string("cannot write: ") + std::strerror(errno));
    temp_ = name.data();
    set_pending(temp_);

    // The new file gets the mode the old one had, or the usual mode of a new file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) {
        // Not fatal: the file keeps mkstemp's private mode.
    }
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        const int e = errno;
        ::close(fd);
        fail("cannot write", e);
    }
}

OutputFile::~OutputFile() {
    if (stream_) std::fclose(stream_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    clear_pending();
}

void OutputFile::fail(const std::string& what, int error_number) {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    clear_pending();
    throw file_error(path_, what + ": " + std::strerror(error_number));
}

void OutputFile::write(const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size())
        fail("cannot write", errno);
}

void OutputFile::commit() {
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) fail("cannot write", errno);
    if (fsync(fileno(stream_)) != 0 && errno != EINVAL && errno != EROFS) fail("cannot write", errno);
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail("cannot write", errno);
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) fail("cannot write", errno);
    committed_ = true;
    clear_pending();
}

}  // namespace psdf
