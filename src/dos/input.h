// The input pump shared by the mouse driver and the keyboard services: it shows
// the frame when it changed, sleeps until the backend's next event and hands
// each event to the service it belongs to.
#pragma once

namespace platform {

// Marks a click wait of the program for as long as it lives: the mouse driver
// makes one around each read. The outermost one shows the frame and tells the
// device's click_wait_begins listeners.
class ClickWait {
public:
    ClickWait();
    ~ClickWait();
    ClickWait(const ClickWait&) = delete;
    ClickWait& operator=(const ClickWait&) = delete;

private:
    bool outer_;
};

bool at_click_wait();

// Shows the frame if it changed since it was last shown.
void input_show();

// Takes every event already waiting, without blocking.
void input_pump();

// Shows the frame if it changed, then sleeps until the backend has an event
// (or timeout_ms passed, when it is not negative) and takes it together with
// any others already waiting.
void input_wait(int timeout_ms = -1);

// True once the user closed the window or the process was asked to end.
bool input_quit_requested();
// Asks the program to end as a closed window does, at its next wait (the
// classroom lock, once a grown-up asked for the end).
void input_request_quit();

// Ends the program the way its quit button does: every stream closed, graphics
// mode left, exit code 0. Called at a wait for a click or key once quit was asked.
[[noreturn]] void input_quit_program();

void input_reset();

}  // namespace platform
