// Stream bookkeeping for the DOS file services stand-in.
#include "dos/dosfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dos/backend.h"

namespace {
std::vector<std::FILE*> g_open;
std::string g_last_opened;
platform::OpenFailureHandler g_open_failure = nullptr;

// The open flags of an fopen mode ("r", "rb+", "w", "a+", ...).
int open_flags(const char* mode) {
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r': return update ? O_RDWR : O_RDONLY;
        case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default: return -1;
    }
}

// Only a regular file (or a link to one) opens, as on DOS, where a folder or a
// device could not be opened as a file: a folder, a FIFO or a device fails like
// a missing file (see open_regular_file).
std::FILE* open_regular(const char* name, const char* mode) {
    const int flags = open_flags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = platform::open_regular_file(name, flags);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        const int error_number = errno;
        ::close(fd);
        errno = error_number;
    }
    return stream;
}
}  // namespace

std::FILE* dos_fopen(const char* name, const char* mode) {
    std::FILE* stream = open_regular(name, mode);
    if (stream != nullptr) {
        g_open.push_back(stream);
        g_last_opened = name;
    } else {
        const int error_number = errno;
        if (g_open_failure != nullptr) g_open_failure(name, error_number);
        errno = error_number;
    }
    return stream;
}

int dos_fclose(std::FILE* stream) {
    auto it = std::find(g_open.begin(), g_open.end(), stream);
    if (it == g_open.end()) return EOF;
    g_open.erase(it);
    return std::fclose(stream);
}

int dos_fcloseall() {
    int closed = 0;
    for (std::FILE* stream : g_open) {
        std::fclose(stream);
        ++closed;
    }
    g_open.clear();
    return closed;
}

std::size_t dos_fread(void* buffer, std::size_t count, std::FILE* stream) {
    return std::fread(buffer, 1, count, stream);
}

int dos_fseek_set(std::FILE* stream, long offset) { return std::fseek(stream, offset, SEEK_SET); }

int dos_fseek_end(std::FILE* stream) { return std::fseek(stream, 0, SEEK_END); }

namespace platform {
// The name is opened without blocking (a FIFO with no writer would wait
// forever) and the opened file itself is examined, so that a file swapped for
// something else between a check and the opening cannot slip through.
int open_regular_file(const char* name, int flags) {
    const int fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st;
    int why = 0;
    if (::fstat(fd, &st) != 0)
        why = errno;
    else if (!S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (why != 0) {
        ::close(fd);
        errno = why;
        return -1;
    }
    // Reads of a regular file never block; the descriptor works as a plain one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int dos_open_stream_count() { return static_cast<int>(g_open.size()); }
const char* last_opened_file() { return g_last_opened.c_str(); }
void dosfile_reset() {
    g_last_opened.clear();
    g_open_failure = nullptr;
}
void set_open_failure_handler(OpenFailureHandler handler) { g_open_failure = handler; }
}  // namespace platform
