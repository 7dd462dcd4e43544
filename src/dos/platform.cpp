// The backend in use and the reset of every platform service to its power-on state.
#include "dos/reset.h"

#include "dos/backend.h"
#include "dos/console.h"
#include "dos/dosfile.h"
#include "dos/hooks.h"
#include "dos/input.h"
#include "dos/keyboard.h"
#include "dos/mousedrv.h"
#include "dos/frame.h"

namespace platform {

namespace {
Backend* g_backend = nullptr;
}

void set_backend(Backend* backend) { g_backend = backend; }
Backend* backend() { return g_backend; }

void reset_all() {
    dos_fcloseall();
    graphics_reset();
    mouse_driver_reset();
    keyboard_reset();
    console_reset();
    input_reset();
    dosfile_reset();
    device_hooks().platform_reset.publish();
}

}  // namespace platform
