// Putting the platform back to its power-on state, as before the program's
// first start: used before each test, by the picture tool before it draws
// through the program, and by a backend that starts the program afresh.
#pragma once

namespace platform {

// Every platform service (graphics, mouse driver, keyboard, console, open
// streams, pending input) back to its power-on state.
void reset_all();

}  // namespace platform
