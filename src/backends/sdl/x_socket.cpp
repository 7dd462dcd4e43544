// The X connection's socket and the window's size, through SDL's window
// manager information.
#include "backends/sdl/x_socket.h"

#include "backends/sdl/x_window.h"

namespace platform {

// Reaches past SDL to the X connection for its socket and for reading or setting the window's
// size. Each function first looks up the X window and reports failure when there is none, as in
// builds without X11.
int x_connection_socket(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    XWindowOf x;
    if (x_window_of(window, x)) return ConnectionNumber(x.display);
#else
    (void)window;
#endif
    return -1;
}

bool x_window_size(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    XWindowOf x;
    if (!x_window_of(window, x)) return false;
    XWindowAttributes attributes;
    // On failure width and height keep the caller's values.
    if (XGetWindowAttributes(x.display, x.window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool x_set_window_size(SDL_Window* window, int width, int height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    XWindowOf x;
    if (!x_window_of(window, x)) return false;
    // Both sizes must be positive, since the cast would turn a negative one into a huge one. True
    // means only that the request was sent.
    XResizeWindow(x.display, x.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(x.display);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace platform
