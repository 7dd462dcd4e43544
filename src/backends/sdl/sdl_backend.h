// The desktop window backend. Its implementation uses SDL2; this header does
// not, so whoever installs the backend needs no SDL include path.
#pragma once

#include "dos/backend.h"

namespace platform {

// The one window backend of the process, ready to be handed to set_backend.
Backend* sdl_backend();

// In the program's keyboard mode the keys lead the pointer: each placement
// brings the system pointer into the window whenever the window has the
// keyboard focus, wherever the pointer was. Otherwise (the default) only a
// pointer already inside the focused window is moved.
void set_keys_lead_pointer(bool on);

// The window opens in full screen (the classroom lock), each time it opens.
void set_full_screen_at_open(bool on);

// The largest whole scale at which the 640 x 480 screen fits into an area of
// the given size; at least 1.
int whole_scale(int width, int height);

}  // namespace platform
