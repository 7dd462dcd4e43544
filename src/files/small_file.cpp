// Reading a small file: only a regular one, without blocking, up to a limit.
#include "files/small_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/dosfile.h"

namespace files {

using platform::open_regular_file;

// Each piece is measured against `limit` before it is added, so `bytes` never grows past it.
bool read_small_file(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                     std::string& error, int& error_number) {
    bytes.clear();
    error.clear();
    error_number = 0;
    const int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error_number = errno;
        // EINVAL and EISDIR share one wording; `error_number` still tells the caller which it was.
        error = errno == EINVAL || errno == EISDIR ? "not a regular file" : std::strerror(errno);
        return false;
    }
    bool ok = true;
    std::uint8_t buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_number = errno;
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        // A file of exactly `limit` bytes passes. `error_number` stays 0 here, since no system
        // call failed.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            error = "too large";  // read no further than one buffer past the limit
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    // What was read before the failure is dropped, so a caller never gets the first part of a file
    // as if it were the whole.
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace files
