// The socket of the X connection behind an SDL window, apart from the backend
// so that Xlib's macros stay out of it.
#pragma once

struct SDL_Window;

namespace platform {

// The X connection's socket of the window, or -1 when it is not on X.
int x_connection_socket(SDL_Window* window);

}  // namespace platform
