// The reset of every platform service to its power-on state.
#include "dos/reset.h"

#include "dos/console.h"
#include "dos/dosdir.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/frame.h"
#include "dos/hooks.h"
#include "dos/input.h"
#include "dos/keyboard.h"
#include "dos/mousedrv.h"

namespace platform {

void reset_all() {
    dos_fcloseall();
    graphics_reset();
    mouse_driver_reset();
    keyboard_reset();
    console_reset();
    input_reset();
    dosfile_reset();
    dosdir_reset();
    dosexit_reset();
    device_hooks().platform_reset.publish();
}

}  // namespace platform
