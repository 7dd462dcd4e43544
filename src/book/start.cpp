// The one wiring, in the order the book needs: features first (they hear the
// program's first screen), then the app's backend and storage, the host's
// services, the input, and the program.
#include "book/start.h"

#include "book/features.h"
#include "commands/commands.h"
#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "program/PEMBOL.h"

namespace book {

void attach_host(const Host& host) {
    platform::set_picture_taker(host.keep);
    platform::set_picture_printer(host.print);
    platform::offer_command(platform::Command::Print, host.print != nullptr);
    platform::set_open_failure_handler(host.open_failure);
    if (host.end != nullptr) set_exit_handler(host.end);
}

int run_book(const App& app, const Host& host) {
    platform::attach_features();
    platform::set_backend(app.backend);
    platform::colouring_store().use(app.storage);
    attach_host(host);
    platform::stop_scanning();
    if (app.input != Input::Mouse) {
        // The program's own keyboard mode, with the key repeat it sets for it.
        pembol::kontrol = 2;
        tushiz();
    }
    if (app.input == Input::Scan) platform::start_scanning(app.scan_speed);
    return pembol_main();
}

}  // namespace book
