// The one wiring, in the order the book needs: features first (they hear the
// program's first screen), then the app's backend and storage, the host's
// services, the input, and the program.
#include "book/start.h"

#include "book/features.h"
#include "classroom/lock.h"
#include "commands/commands.h"
#include "dos/graphics.h"
#include "dos/hooks.h"
#include "dos/reset.h"
#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "program/PEMBOL.h"

namespace book {

void attach_host(const Host& host) {
    keeping::set_picture_taker(host.keep);
    keeping::set_picture_printer(host.print);
    commands::offer_command(commands::Command::Print, host.print != nullptr);
    platform::set_open_failure_handler(host.open_failure);
    if (host.end != nullptr) set_exit_handler(host.end);
}

namespace {

void set_up_input(const App& app) {
    scanning::stop_scanning();
    if (app.input != Input::Mouse) {
        // The program's own keyboard mode, with the key repeat it sets for it.
        pembol::kontrol = 2;
        tushiz();
    }
    if (app.input == Input::Scan) scanning::start_scanning(app.scan_speed);
}

// The program under the classroom lock: an end no grown-up asked for (a
// picture it could not open, the one-switch click on CIK that no held
// button carries) starts the program again, the platform back at its start
// and the host's services put in again; the colourings stay kept.
int run_locked(const App& app, const Host& host) {
    classroom::lock_classroom();
    static bool waited = false;
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        platform::device_hooks().click_wait_begins.subscribe([](const std::uint8_t*) { waited = true; });
    }
    for (;;) {
        waited = false;
        int code = 0;
        {
            const platform::CatchExit catching;
            try {
                code = pembol_main();
            } catch (const platform::ProgramEnded& ended) {
                code = ended.code;
            }
        }
        if (classroom::locked_end_granted() || !waited) return code;
        closegraph();
        pembol_reset();
        platform::reset_all();
        attach_host(host);
        set_up_input(app);
    }
}

}  // namespace

int run_book(const App& app, const Host& host) {
    book::attach_features();
    platform::set_backend(app.backend);
    colourings::colouring_store().use(app.storage);
    attach_host(host);
    set_up_input(app);
    if (app.classroom_lock) return run_locked(app, host);
    return pembol_main();
}

}  // namespace book
