// The X display and window behind an SDL window, for the few things the
// backend asks of the X server itself. Included after the project's own
// headers: the X11 headers define names such as Expose.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
namespace platform {

struct XWindowOf {
    Display* display = nullptr;
    Window window = 0;
};

// The window's X display and window; false when the window is not on X.
inline bool x_window_of(SDL_Window* sdl_window, XWindowOf& out) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(sdl_window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return false;
    out = {wm.info.x11.display, wm.info.x11.window};
    return true;
}

}  // namespace platform
#endif
