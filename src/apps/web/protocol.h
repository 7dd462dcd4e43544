// The numbers the page and the program talk in, defined here once and handed
// to the page as one JSON object at start-up (pembol_web_protocol): the input
// event kinds, the commands, the bits of the status the page shows its
// buttons by, the key modifier bits, and the one BIOS key the page sends of
// its own accord. The page uses them by name only.
#pragma once

#include <string>

namespace platform {

// The bits of pembol_web_status.
enum WebStatus : int {
    kStatusUndo = 1,       // something to take back
    kStatusRedo = 2,       // something to put back
    kStatusKeep = 4,       // a picture to keep
    kStatusClickWait = 8,  // the program waits for a click
    kStatusColouringWaiting = 16,  // the next undo brings back a kept colouring
};

// How the page's user clicks (pembol_web_set_input).
enum WebInput : int {
    kInputMouse = 0,     // the mouse, a pen or a finger
    kInputKeyboard = 1,  // the program's keyboard mode
    kInputScan = 2,      // one-switch scanning on the keyboard mode
};

std::string web_protocol_json();

}  // namespace platform
