// A private X server (Xvfb) on a free display number, and xdotool run on it.
#pragma once

#include <string>
#include <vector>

#include "processes.h"

typedef struct _XDisplay Display;

namespace e2e {

// A private X server on a free display number, for the lifetime of the object.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    Display* display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Child::Options client_options() const;  // DISPLAY set for a client

    // Maps a white window over the whole screen for a while, then removes it.
    void cover_screen(Clock::duration how_long) const;

    // Runs xdotool with these arguments; its exit code and output.
    CommandResult xdotool(const std::vector<std::string>& args) const;

private:
    TempFolder folder_;
    Child server_;
    Display* display_ = nullptr;
    std::string name_;
    int width_, height_;
};

}  // namespace e2e
