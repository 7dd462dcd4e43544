// Loaded into pembol with LD_PRELOAD by the keep tests: the write that starts
// a PNG file (its signature) writes half of its bytes, and then, as the
// environment variable PEMBOL_WRITE_FAULT says, the process is killed there
// ("kill", SIGKILL) or the file's writes fail as on a full disc ("full",
// ENOSPC). Every other write goes through as it is.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
int g_failing_fd = -1;
}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (fd == g_failing_fd) {
        errno = ENOSPC;
        return -1;
    }
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (count >= 8 && std::memcmp(buffer, kSignature, 8) == 0) {
        const char* fault = std::getenv("PEMBOL_WRITE_FAULT");
        if (fault != nullptr && std::strcmp(fault, "kill") == 0) {
            real(fd, buffer, count / 2);
            raise(SIGKILL);
        }
        if (fault != nullptr && std::strcmp(fault, "full") == 0) {
            g_failing_fd = fd;
            return real(fd, buffer, count / 2);
        }
    }
    return real(fd, buffer, count);
}
