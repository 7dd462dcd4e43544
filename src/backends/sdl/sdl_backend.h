// The desktop window backend. Its implementation uses SDL2; this header does
// not, so whoever installs the backend needs no SDL include path.
#pragma once

#include "dos/backend.h"

namespace platform {

// The one window backend of the process, ready to be handed to set_backend.
Backend* sdl_backend();

// The largest whole scale at which the 640 x 480 screen fits into an area of
// the given size; at least 1.
int whole_scale(int width, int height);

}  // namespace platform
