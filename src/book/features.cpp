// The book's features subscribed to the device's hooks.
#include "book/features.h"

#include <new>

#include "book/command_path.h"
#include "colourings/colouring_store.h"
#include "colourings/history.h"
#include "dos/dosfile.h"
#include "dos/hooks.h"
#include "language/words.h"

namespace book {

using colourings::colouring_store;
using colourings::history;
using platform::DeviceHooks;
using platform::device_hooks;
using platform::last_opened_file;

void attach_features() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    DeviceHooks& hooks = device_hooks();
    // The history tells the chooser's screen from the colouring screen by
    // these clears alone: two for each chooser visit (history.h).
    hooks.screen_cleared.subscribe([] { history().screen_cleared(); });
    // The first click wait of a picture drawn fresh is where the store learns
    // which picture it is and brings back its kept colouring; every click wait
    // after the frame is shown keeps what changed.
    hooks.click_wait_begins.subscribe([](const std::uint8_t* shown) {
        // Memory running short costs the step (and its keeping), never the
        // colouring on the screen.
        try {
            const bool fresh = history().on_colouring_screen() && !history().has_start();
            history().at_click_wait(shown);
            if (fresh) colouring_store().picture_drawn(last_opened_file());
            colouring_store().keep_up();
        } catch (const std::bad_alloc&) {
            colouring_store().report_failure(_("there is not enough memory"));
        }
    });
    hooks.take_command = take_command;
    hooks.platform_reset.subscribe([] {
        history().reset();
        colouring_store().reset();
    });
}

}  // namespace book
