// The backend in use and the reset of every platform service to its power-on state.
#include "reset.h"

#include "backend.h"
#include "console.h"
#include "dosfile.h"
#include "history.h"
#include "input.h"
#include "keyboard.h"
#include "mousedrv.h"
#include "../graphics/frame.h"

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
    history().reset();
}

}  // namespace platform
