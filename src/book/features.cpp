// The book's features subscribed to the device's hooks.
#include "book/features.h"

#include "book/commands.h"
#include "book/history.h"
#include "dos/hooks.h"

namespace platform {

void attach_features() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    DeviceHooks& hooks = device_hooks();
    // The history tells the chooser's screen from the colouring screen by
    // these clears alone: two for each chooser visit (history.h).
    hooks.screen_cleared.subscribe([] { history().screen_cleared(); });
    hooks.click_wait_begins.subscribe([](const std::uint8_t* shown) { history().at_click_wait(shown); });
    hooks.take_command = take_command;
    hooks.platform_reset.subscribe([] { history().reset(); });
}

}  // namespace platform
