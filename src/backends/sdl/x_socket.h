// The X connection behind an SDL window: its socket, and the window's size as
// the X server has it. Apart from the backend so that Xlib's macros stay out of it.
#pragma once

struct SDL_Window;

namespace platform {

// The X connection's socket of the window, or -1 when it is not on X.
int x_connection_socket(SDL_Window* window);

// The window's size in the X server, which is what is on the screen: SDL
// takes a full screen it asked for as granted, also when no window manager
// is there to grant it. False when the window is not on X.
bool x_window_size(SDL_Window* window, int& width, int& height);

// Asks the X server itself for the window's new size (SDL skips a size it
// believes the window has already). False when the window is not on X.
bool x_set_window_size(SDL_Window* window, int width, int height);

}  // namespace platform
