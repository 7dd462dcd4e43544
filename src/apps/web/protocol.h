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

std::string web_protocol_json();

}  // namespace platform
