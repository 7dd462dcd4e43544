// What the desktop window tells the window manager: its smallest size (the
// screen, or the usable area of the display when that is smaller) and its icon.
// The arithmetic is here without SDL, for the tests.
#pragma once

struct SDL_Window;

namespace platform {

struct WindowSize {
    int width, height;
};

// The smallest size of the window on a display whose usable area is
// usable_w x usable_h: 640 x 480, or less in a smaller area.
WindowSize least_window_size(int usable_w, int usable_h);

// The screen scaled down to fit an area smaller than 640 x 480, keeping its
// shape (at least 1 x 1).
WindowSize fit_screen(int width, int height);

// Makes the smallest size a real size hint (WM_NORMAL_HINTS on X11), which
// window managers hold to, whatever SDL did with it.
void set_minimum_size_hint(SDL_Window* window, WindowSize least);

// Gives the window pembol's icon.
void set_icon(SDL_Window* window);

}  // namespace platform
