// The X connection's socket and the window's size, through SDL's window
// manager information.
#include "backends/sdl/x_socket.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

int x_connection_socket(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(wm.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

bool x_window_size(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(wm.info.x11.display, wm.info.x11.window, &attributes) == 0) return false;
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
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return false;
    XResizeWindow(wm.info.x11.display, wm.info.x11.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(wm.info.x11.display);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace platform
