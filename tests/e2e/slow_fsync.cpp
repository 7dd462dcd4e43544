// Loaded into pembol with LD_PRELOAD by the slow-disk tests: every fsync and
// fdatasync takes as many milliseconds as PEMBOL_FSYNC_DELAY_MS says (as on
// a disk that is busy, or a network folder that hardly answers) before it
// does its work.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {
void delay() {
    const char* ms = std::getenv("PEMBOL_FSYNC_DELAY_MS");
    if (ms == nullptr) return;
    const long n = std::strtol(ms, nullptr, 10);
    timespec wait{n / 1000, (n % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}
}  // namespace

extern "C" int fsync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    delay();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    using Sync = int (*)(int);
    static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    delay();
    return real(fd);
}
