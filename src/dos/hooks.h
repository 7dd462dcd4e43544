// What the device and its stand-ins tell whoever listens: the book's features
// (history, keep, commands) subscribe here, so that nothing in the device ever
// names a feature. A hook calls its subscribers in the order they subscribed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "dos/backend.h"

namespace platform {

template <typename... Args>
class Hook {
public:
    using Listener = std::function<void(Args...)>;

    void subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
    bool has_listeners() const { return !listeners_.empty(); }
    void publish(Args... args) const {
        for (const Listener& listener : listeners_) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

struct DeviceHooks {
    // The whole screen was cleared (clearviewport with the viewport covering it).
    Hook<> screen_cleared;
    // The program begins to wait for a click; the frame is the one just shown.
    Hook<const std::uint8_t*> click_wait_begins;
    // The one taker of command events (the book's command path): true when it
    // took the event; otherwise, or with none, the input pump hands the
    // event's key (if any) to the keyboard.
    std::function<bool(const InputEvent&)> take_command;
    // The program placed the pointer (mouse function 4: mousekoy, and each
    // step of the keyboard mode), at this position as the driver holds it.
    Hook<std::int16_t, std::int16_t> pointer_placed;
    // A feature that keeps some events from the device (the classroom lock
    // keeps a closed window and a press on the quit button): true when it
    // keeps the event, which then goes nowhere. Asked of every event before
    // the device takes it.
    std::function<bool(const InputEvent&)> hold_back;
    // A feature that needs to see time pass while the program waits (the
    // lock's count of a held button): the milliseconds until it next wants a
    // look, or kWaitForEvent for none. A wait sleeps no longer than that and
    // tells `woke` each time it is over, with or without an event.
    std::function<int()> next_look_in;
    Hook<> woke;
    // reset_all put the stand-ins back to their power-on state; features
    // holding state of their own go back to theirs.
    Hook<> platform_reset;
    // The program looks into its current folder: a search begins, or a file
    // it opens is not there. A folder still being filled (the browser's
    // pictures, which arrive after the first screen) is made whole first.
    Hook<> folder_wanted;
};

// The hooks of the one device. Subscriptions last for the process.
DeviceHooks& device_hooks();

}  // namespace platform
