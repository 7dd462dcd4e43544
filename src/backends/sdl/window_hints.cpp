// The window's size hint and icon.
#include "backends/sdl/window_hints.h"

#include <algorithm>
#include <vector>

#include "dos/backend.h"
#include "icon/icon.h"

// After our own headers: the X11 headers define names such as Expose.
#include "backends/sdl/x_window.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace platform {

// Works out how small the window may get, and hands that size and the icon to the window manager.
// One size function limits each side separately, the other keeps the 4:3 shape. Both setters need
// an existing window and return silently when a step fails.
WindowSize least_window_size(int usable_w, int usable_h) {
    return {std::clamp(usable_w, 1, kScreenWidth), std::clamp(usable_h, 1, kScreenHeight)};
}

// A 600 x 480 area is limited by its width and gives 600 x 450; 800 x 300 is limited by its height
// and gives 400 x 300. Nothing caps the result at 640 x 480.
WindowSize fit_screen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The larger of the two sizes that keep 4:3 and fit.
    if (static_cast<long>(width) * kScreenHeight <= static_cast<long>(height) * kScreenWidth)
        return {width, std::max(1, static_cast<int>(static_cast<long>(width) * kScreenHeight / kScreenWidth))};
    return {std::max(1, static_cast<int>(static_cast<long>(height) * kScreenWidth / kScreenHeight)), height};
}

void set_minimum_size_hint(SDL_Window* window, WindowSize least) {
#if defined(SDL_VIDEO_DRIVER_X11)
    XWindowOf x;
    if (!x_window_of(window, x)) return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long supplied = 0;
    // Setting the hints replaces the whole property, so those already there are read first and
    // kept; without any, the flags start from zero.
    if (XGetWMNormalHints(x.display, x.window, hints, &supplied) == 0) hints->flags = 0;
    hints->flags |= PMinSize;
    hints->min_width = least.width;
    hints->min_height = least.height;
    XSetWMNormalHints(x.display, x.window, hints);
    XFree(hints);
    XFlush(x.display);
#else
    (void)window;
    (void)least;
#endif
}

void set_icon(SDL_Window* window) {
    constexpr int kScale = 4;
    const std::vector<std::uint32_t> argb = icon::icon_argb(kScale);
    const int side = icon::kIconSize * kScale;
    // The surface borrows argb's pixels, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), side, side, 32,
                                                              side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace platform
