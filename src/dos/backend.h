// The one boundary between the program's platform layer and a window system.
// A backend shows the 640 x 480 indexed frame that the graphics layer owns and
// delivers input already translated into the PC's terms: screen pixels, mouse
// driver button bits (bit 0 left, bit 1 right) and PC keyboard scan codes.
// Nothing in this header knows about any particular window system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/palette.h"
#include "dos/frame.h"

namespace platform {

using Rgb = sdfformat::Rgb;

// A command of the book's (commands/commands.h), by its number; the device only
// passes it on.
using CommandId = std::uint8_t;

// One input event, in the PC's terms: screen pixels, button bits, scan codes.
struct InputEvent {
    enum class Kind {
        Motion = 0,   // pointer moved to (x, y)
        Buttons = 1,  // button state changed to `buttons`, pointer at (x, y)
        Key = 2,      // a key was pressed; `scancode` is its PC scan code
        Quit = 3,     // the user closed the window or asked the process to end
        Expose = 4,   // the window needs its frame shown again
        // A command (a key of the key table, a button of the page): handed to
        // the command path (see DeviceHooks::take_command); when that does
        // not take it, it is the key `scancode` (none when 0), like any other.
        Command = 5,
        // A key was let go; `scancode` is its PC scan code (in the high byte).
        // The keyboard repeats a held key itself until then, so a backend
        // hands on no repeats of its window system's own.
        KeyRelease = 6,
    };
    static constexpr int kLastKind = 6;
    Kind kind = Kind::Motion;
    std::int16_t x = 0, y = 0;       // screen pixels, already held to 0..639, 0..479
    std::uint8_t buttons = 0;        // bit 0 left, bit 1 right
    std::uint16_t scancode = 0;      // high byte scan code, low byte ASCII (may be 0)
    CommandId command = 0;           // for Kind::Command
    bool repeat = false;             // for Kind::Command: a held key's repeat
};

// next_event's timeout for a wait without a time limit.
constexpr int kWaitForEvent = -1;

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the display. On failure returns false and puts a short text naming
    // the failure into `error`.
    virtual bool open_display(const char* title, std::string& error) = 0;
    virtual void close_display() = 0;

    // Shows the frame: kScreenWidth * kScreenHeight colour indexes, row by row.
    virtual void present(const std::uint8_t* frame, const Rgb* palette16) = 0;

    // Takes the next input event. With timeout_ms 0 it only looks; with a
    // negative timeout_ms it sleeps until one comes; otherwise it waits at most
    // timeout_ms for one. Returns false when no event came.
    virtual bool next_event(InputEvent& event, int timeout_ms) = 0;

    // The system pointer: shown or hidden, and placed at a screen position.
    virtual void set_cursor_visible(bool visible) = 0;
    virtual void warp_pointer(int x, int y) = 0;

    // Optional services; a backend without them ignores the call.
    // Shows the user a one-line notice for a few seconds (the desktop window
    // puts it into its title).
    virtual void show_notice(const std::string& /*text*/) {}
    // Shows a notice as show_notice does, but may be called from any thread
    // (work done in the background tells of its end this way): a wait that
    // sleeps wakes up to show it.
    virtual void post_notice(const std::string& /*text*/) {}
    // Whether the display is in full screen; switching it in and out; leaving
    // it, when it is in it.
    virtual bool full_screen() const { return false; }
    virtual void toggle_full_screen() {}
    virtual void leave_full_screen() {}
    // Milliseconds on a clock that only goes forward (the keyboard's repeat
    // and the book's scanning are timed by it). A backend with a clock of its
    // own (a test's) gives that one.
    virtual std::uint64_t clock_ms() const;
};

// The backend in use. Set once before the program starts (and afresh by each test).
void set_backend(Backend* backend);
Backend* backend();

// The backend's clock, or the system's steady clock when there is no backend.
std::uint64_t clock_ms();

}  // namespace platform
