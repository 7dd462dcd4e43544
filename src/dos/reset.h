// Putting the platform back to its power-on state, as before the program's
// first start: used before each test, by the picture tool before it draws
// through the program, and by a backend that starts the program afresh.
#pragma once

namespace platform {

// Every platform service (graphics, mouse driver, keyboard, console, open
// streams and the record of the last one, the directory search, pending
// input, the exit and open-failure handlers) back to its power-on state, and
// the features listening to the device's hooks back to theirs. The backend in
// use stays: it is wiring, not state.
void reset_all();

}  // namespace platform
