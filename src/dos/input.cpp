// The input pump: shows the frame when it changed, takes the backend's events
// and routes each to the mouse driver, the keyboard queue or the quit flag.
#include "dos/input.h"

#include "dos/backend.h"
#include "dos/hooks.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/keyboard.h"
#include "dos/mousedrv.h"
#include "dos/frame.h"
#include "dos/graphics.h"

namespace platform {

namespace {

bool g_quit = false;
bool g_click_wait = false;
std::uint8_t g_buttons = 0;  // the buttons as the last Buttons event left them

// A command is the command path's to take; one it does not take (a picture's
// command at a key wait after a message) is the key it came from.
void take_command(const InputEvent& event) {
    const auto& taker = device_hooks().take_command;
    if (taker && taker(event)) return;
    // The keyboard repeats a held key itself: the window system's repeats go no further.
    if (event.scancode != 0 && !event.repeat) keyboard_push(event.scancode);
}

void take(const InputEvent& event) {
    const auto& hold_back = device_hooks().hold_back;
    if (hold_back && hold_back(event)) return;
    switch (event.kind) {
        case InputEvent::Kind::Motion: mouse_driver_motion(event.x, event.y); break;
        case InputEvent::Kind::Buttons: {
            // A press from no button held may be the keyboard feeder's switch.
            const bool press = g_buttons == 0 && event.buttons != 0;
            g_buttons = event.buttons;
            if (press && keyboard_switch_pressed()) break;
            mouse_driver_buttons(event.buttons, event.x, event.y);
            break;
        }
        case InputEvent::Kind::Key: keyboard_push(event.scancode); break;
        case InputEvent::Kind::KeyRelease: keyboard_release(event.scancode); break;
        case InputEvent::Kind::Quit:
        case InputEvent::Kind::WindowClosed: g_quit = true; break;
        case InputEvent::Kind::Expose: mark_frame_dirty(); break;
        case InputEvent::Kind::Command: take_command(event); break;
    }
}

void show_frame_if_changed(Backend* b) {
    if (frame_dirty() && graphics_on()) {
        b->present(frame(), sdfformat::kPalette.data());
        mark_frame_shown();
    }
}

}  // namespace

void input_show() {
    if (Backend* b = backend()) show_frame_if_changed(b);
}

void input_pump() {
    Backend* b = backend();
    if (b == nullptr) return;
    InputEvent event;
    while (b->next_event(event, 0)) take(event);
}

void input_wait(int timeout_ms) {
    Backend* b = backend();
    if (b == nullptr) return;
    show_frame_if_changed(b);
    const DeviceHooks& hooks = device_hooks();
    int limit = timeout_ms < 0 ? kWaitForEvent : timeout_ms;
    if (hooks.next_look_in) {
        const int look = hooks.next_look_in();
        if (look >= 0 && (limit < 0 || look < limit)) limit = look;
    }
    InputEvent event;
    if (b->next_event(event, limit)) take(event);
    input_pump();
    hooks.woke.publish();
    // An exposed window is shown again before the caller looks at input once more.
    show_frame_if_changed(b);
}

ClickWait::ClickWait() : outer_(!g_click_wait) {
    // What the last click changed is shown first, the listeners told after it.
    if (outer_ && graphics_on()) {
        input_show();
        device_hooks().click_wait_begins.publish(frame());
    }
    g_click_wait = true;
}

ClickWait::~ClickWait() {
    if (outer_) g_click_wait = false;
}

bool at_click_wait() { return g_click_wait; }

bool input_quit_requested() { return g_quit; }

void input_request_quit() { g_quit = true; }

void input_quit_program() {
    dos_fcloseall();
    closegraph();
    dos_exit(0);
}

void input_reset() {
    g_quit = false;
    g_buttons = 0;
}

}  // namespace platform
