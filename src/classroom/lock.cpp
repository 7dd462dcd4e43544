// The classroom lock on the device's hooks: it holds back the events that
// would end the book, and times a held CIK by the platform clock. Leaving
// full screen is refused by the command path, which asks classroom_locked.
#include "classroom/lock.h"

#include <algorithm>

#include "colourings/history.h"
#include "dos/backend.h"
#include "dos/hooks.h"
#include "dos/input.h"
#include "language/words.h"

namespace classroom {

using colourings::history;
using platform::Backend;
using platform::DeviceHooks;
using platform::InputEvent;
using platform::backend;
using platform::clock_ms;
using platform::device_hooks;
using platform::input_request_quit;
using platform::kWaitForEvent;

namespace {

// The quit button CIK of the colouring screen's bar, as the program tests a
// click on it.
bool on_quit_button(int x, int y) { return x > 570 && y > 400; }

// The keys the program's keyboard mode clicks with: Space (left) and Enter (right).
bool is_click_key(std::uint16_t scancode) {
    const int scan = scancode >> 8;
    return scan == 0x39 || scan == 0x1C;
}

class Lock {
public:
    bool on = false;
    bool granted = false;

    // True when the event is kept from the program.
    bool hold_back(const InputEvent& e) {
        if (!on) return false;
        look();
        switch (e.kind) {
            case InputEvent::Kind::WindowClosed:
                say(_("the book stays open: a grown-up ends it by holding CIK for 3 seconds"));
                return true;
            case InputEvent::Kind::Buttons: {
                const bool press = buttons_ == 0 && e.buttons != 0;
                buttons_ = e.buttons;
                if (press && history().on_colouring_screen() && on_quit_button(e.x, e.y)) start_hold();
                if (!holding_) return false;
                if (e.buttons == 0) let_go();
                return true;
            }
            case InputEvent::Kind::Key:
                if (!is_click_key(e.scancode)) return false;
                if (!holding_ && history().on_colouring_screen() && on_quit_button(pointer_x_, pointer_y_)) {
                    key_ = e.scancode >> 8;
                    start_hold();
                }
                return holding_ && key_ != 0;
            case InputEvent::Kind::KeyRelease:
                if (!holding_ || key_ == 0 || (e.scancode >> 8) != key_) return false;
                let_go();
                return true;
            default:
                return false;
        }
    }

    // Counts the hold down and ends the book when it is long enough.
    void look() {
        if (!holding_) return;
        const std::uint64_t held = clock_ms() - held_since_;
        if (held >= static_cast<std::uint64_t>(kHoldMs)) {
            holding_ = false;
            say(_("ending the book"));
            end();
            return;
        }
        const int left = static_cast<int>((static_cast<std::uint64_t>(kHoldMs) - held + 999) / 1000);
        if (left != shown_left_) {
            shown_left_ = left;
            say(language::format(language::translate_plural("keep holding CIK: the book ends in %d second",
                                                            "keep holding CIK: the book ends in %d seconds",
                                                            static_cast<unsigned long>(left)),
                                 left));
        }
    }

    int next_look_in() const {
        if (!holding_) return kWaitForEvent;
        const std::uint64_t held = clock_ms() - held_since_;
        if (held >= static_cast<std::uint64_t>(kHoldMs)) return 0;
        const std::uint64_t to_second = 1000 - held % 1000;
        return static_cast<int>(std::min<std::uint64_t>(to_second, static_cast<std::uint64_t>(kHoldMs) - held));
    }

    void end() {
        granted = true;
        input_request_quit();
    }

    void placed(int x, int y) {
        pointer_x_ = x;
        pointer_y_ = y;
    }

    void reset() {
        holding_ = false;
        buttons_ = 0;
        key_ = 0;
    }

private:
    void start_hold() {
        holding_ = true;
        held_since_ = clock_ms();
        shown_left_ = -1;
        look();
    }

    void let_go() {
        holding_ = false;
        key_ = 0;
        say(_("the book stays open: a grown-up ends it by holding CIK for 3 seconds"));
    }

    static void say(const std::string& text) {
        if (Backend* b = backend()) b->show_notice(text);
    }

    bool holding_ = false;
    std::uint64_t held_since_ = 0;
    int shown_left_ = -1;
    std::uint8_t buttons_ = 0;
    int key_ = 0;  // the click key held down on CIK, or 0 for a button
    int pointer_x_ = 0, pointer_y_ = 0;
};

Lock& the_lock() {
    static Lock lock;
    return lock;
}

}  // namespace

void attach_classroom_lock() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    DeviceHooks& hooks = device_hooks();
    hooks.hold_back = [](const InputEvent& e) { return the_lock().hold_back(e); };
    hooks.next_look_in = [] { return the_lock().next_look_in(); };
    hooks.woke.subscribe([] { the_lock().look(); });
    hooks.pointer_placed.subscribe([](std::int16_t x, std::int16_t y) { the_lock().placed(x, y); });
    hooks.platform_reset.subscribe([] { the_lock().reset(); });
}

void lock_classroom() {
    attach_classroom_lock();
    the_lock().on = true;
    the_lock().granted = false;
}

void unlock_classroom() {
    the_lock().on = false;
    the_lock().reset();
}

bool classroom_locked() { return the_lock().on; }

void end_locked_book() { the_lock().end(); }

bool locked_end_granted() { return the_lock().granted; }

}  // namespace classroom
