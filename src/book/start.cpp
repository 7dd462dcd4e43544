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
    keeping::set_picture_taker(host.keep);
    keeping::set_picture_printer(host.print);
    commands::offer_command(commands::Command::Print, host.print != nullptr);
    platform::set_open_failure_handler(host.open_failure);
    if (host.end != nullptr) set_exit_handler(host.end);
}

int run_book(const App& app, const Host& host) {
    book::attach_features();
    platform::set_backend(app.backend);
    colourings::colouring_store().use(app.storage);
    attach_host(host);
    scanning::stop_scanning();
    if (app.input != Input::Mouse) {
        // The program's own keyboard mode, with the key repeat it sets for it.
        pembol::kontrol = 2;
        tushiz();
    }
    if (app.input == Input::Scan) scanning::start_scanning(app.scan_speed);
    return pembol_main();
}

}  // namespace book
