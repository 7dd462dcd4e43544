// The backend in use, and the clock the timed waits go by.
#include "dos/backend.h"

#include <chrono>

namespace platform {

namespace {
Backend* g_backend = nullptr;

std::uint64_t steady_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void set_backend(Backend* backend) { g_backend = backend; }
Backend* backend() { return g_backend; }

std::uint64_t Backend::clock_ms() const { return steady_ms(); }

std::uint64_t clock_ms() { return g_backend != nullptr ? g_backend->clock_ms() : steady_ms(); }

}  // namespace platform
