// The command keys (undo, redo, keep, leaving full screen), for every backend.
// A backend hands such a key over as an InputEvent of kind Command; the input
// pump passes it on through the device's command hook only while the program
// waits for a click, so the program never sees the key there. At any other
// wait (a key wait after a message) the key goes to the keyboard like any other.
#pragma once

#include "dos/backend.h"

namespace platform {

// Carries out one command event at a click wait.
void take_command(const InputEvent& event);

}  // namespace platform
