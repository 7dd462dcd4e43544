// The command keys (undo, redo, keep, leaving full screen), for every backend.
// A backend hands such a key over as an InputEvent of kind Command; the input
// pump gives it here. While the program waits for a click the command is
// carried out and the program never sees the key; at any other wait (a key
// wait after a message) the key goes to the keyboard like any other.
#pragma once

#include <cstdint>

#include "backend.h"

namespace platform {

// Marks a click wait of the program for as long as it lives: the mouse driver
// makes one around each read. Making one also shows the history the frame.
class ClickWait {
public:
    ClickWait();
    ~ClickWait();
    ClickWait(const ClickWait&) = delete;
    ClickWait& operator=(const ClickWait&) = delete;

private:
    bool outer_;
};

bool at_click_wait();

// Takes one command event (see above).
void take_command(const InputEvent& event);

}  // namespace platform
