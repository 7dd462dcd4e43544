// The backend in use.
#include "dos/backend.h"

namespace platform {

namespace {
Backend* g_backend = nullptr;
}

void set_backend(Backend* backend) { g_backend = backend; }
Backend* backend() { return g_backend; }

}  // namespace platform
