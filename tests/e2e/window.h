// The real pembol binary running in the X server: its window found, read
// back pixel by pixel into screen pixels, and driven by real input events.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expected_screens.h"
#include "processes.h"
#include "x_server.h"

typedef unsigned long XID;

namespace e2e {

// Where the screen lies in a window of the given size: the largest whole
// scale that fits, centred.
struct Placement {
    int left, top, scale;
};
Placement placement_for(int window_width, int window_height);

// What a window looks like on the X server.
struct WindowInfo {
    int width = 0, height = 0;
    bool viewable = false;
    std::string wm_class, wm_class_name, title;
};

// The real pembol binary running in the server, in a folder of its own.
class Pembol {
public:
    // Starts pembol (the one built here, or another binary) with `folder` as
    // its current directory.
    Pembol(const XServer& x, const std::string& folder,
           const std::map<std::string, std::optional<std::string>>& env = {},
           const std::string& binary = PEMBOL_BINARY, const std::vector<std::string>& args = {});

    Child& process() { return child_; }
    const std::string& stdout_file() const { return out_; }
    std::string output() const { return read_file(out_); }
    std::string errors() const { return read_file(out_ + ".err"); }

    // Finds the window (by the process id, with xdotool) and waits until it
    // is viewable. 0 when none came.
    XID find_window(Clock::duration limit = 20s);
    XID window() const { return window_; }
    WindowInfo info() const;

    // Reads the window back into screen pixels. Fails (with the reason in
    // `problem`) unless every screen pixel is one uniform block in one of the
    // sixteen palette colours and everything around the screen is black.
    bool capture(Screen& screen, std::string& problem) const;
    // Captures until `wanted` matches (or the time is up); the last capture.
    bool wait_for_screen(const Screen& wanted, Screen& last, std::string& problem, Clock::duration limit = 10s) const;

    // Window position of the middle of a screen pixel.
    std::pair<int, int> window_point(int x, int y) const;
    // One quick click with the left button at each screen point, in one go.
    bool click(const std::vector<std::pair<int, int>>& points) const;
    // Presses and releases one key (an xdotool key name) in the focused window.
    bool key(const std::string& name) const;
    // Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void close_window() const;
    // Gives the window the keyboard focus, or takes it away from every window.
    void focus(bool on) const;
    // Where the pointer is, in window coordinates.
    std::pair<int, int> pointer() const;
    // Resizes the window (there is no window manager to refuse).
    void resize(int width, int height) const;
    // Moves the window's top left corner to (x, y) on the screen.
    void move_to(int x, int y) const;
    // The same without waiting for the X server to take it (one of a storm).
    void resize_unsynced(int width, int height) const;

private:
    const XServer& x_;
    TempFolder logs_;
    std::string out_;
    Child child_;
    XID window_ = 0;
};

}  // namespace e2e
