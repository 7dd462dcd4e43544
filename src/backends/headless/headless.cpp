// The headless backend: the frame it is shown is kept for tests, and input comes
// from the script, one event per wait.
#include "backends/headless/headless.h"

#include <algorithm>

namespace platform {

namespace {
std::int16_t held(int v, int limit) { return static_cast<std::int16_t>(std::clamp(v, 0, limit - 1)); }
}

HeadlessBackend& HeadlessBackend::move(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::Motion;
    e.x = held(x, kScreenWidth);
    e.y = held(y, kScreenHeight);
    script_.push_back({e});
    return *this;
}

HeadlessBackend& HeadlessBackend::press(int x, int y, std::uint8_t buttons) {
    InputEvent e;
    e.kind = InputEvent::Kind::Buttons;
    e.x = held(x, kScreenWidth);
    e.y = held(y, kScreenHeight);
    e.buttons = buttons;
    script_.push_back({e});
    return *this;
}

HeadlessBackend& HeadlessBackend::release(int x, int y, std::uint8_t buttons) { return press(x, y, buttons); }

HeadlessBackend& HeadlessBackend::click(int x, int y, std::uint8_t buttons) {
    return move(x, y).press(x, y, buttons).release(x, y, 0);
}

HeadlessBackend& HeadlessBackend::key(std::uint8_t scancode, std::uint8_t ascii) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.scancode = static_cast<std::uint16_t>(scancode << 8 | ascii);
    script_.push_back({e});
    return *this;
}

HeadlessBackend& HeadlessBackend::key_release(std::uint8_t scancode) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyRelease;
    e.scancode = static_cast<std::uint16_t>(scancode << 8);
    script_.push_back({e});
    return *this;
}

HeadlessBackend& HeadlessBackend::pause(int ms) {
    if (ms > 0) script_.push_back({InputEvent{}, ms});
    return *this;
}

HeadlessBackend& HeadlessBackend::quit() {
    InputEvent e;
    e.kind = InputEvent::Kind::Quit;
    script_.push_back({e});
    return *this;
}

HeadlessBackend& HeadlessBackend::command(commands::Command command, std::uint16_t key, bool repeat) {
    InputEvent e;
    e.kind = InputEvent::Kind::Command;
    e.command = static_cast<CommandId>(command);
    e.scancode = key;
    e.repeat = repeat;
    script_.push_back({e});
    return *this;
}

bool HeadlessBackend::open_display(const char* title, std::string& error) {
    if (!open_failure_.empty()) {
        error = open_failure_;
        return false;
    }
    title_ = title;
    open_ = true;
    return true;
}

void HeadlessBackend::close_display() {
    open_ = false;
    ++close_count_;
}

void HeadlessBackend::present(const std::uint8_t* frame, const Rgb* /*palette16*/) {
    shown_.assign(frame, frame + kScreenWidth * kScreenHeight);
}

bool HeadlessBackend::next_event(InputEvent& event, int timeout_ms) {
    // Looking without waiting finds nothing: scripted input arrives one event
    // per wait, so each wait of the program moves the script on by one step.
    if (timeout_ms == 0) return false;
    for (;;) {
        if (script_.empty()) throw ScriptRanDry();
        Step& step = script_.front();
        if (step.pause_ms == 0) {
            event = step.event;
            script_.pop_front();
            return true;
        }
        if (timeout_ms > 0 && timeout_ms < step.pause_ms) {
            step.pause_ms -= timeout_ms;
            clock_ms_ += static_cast<std::uint64_t>(timeout_ms);
            return false;
        }
        clock_ms_ += static_cast<std::uint64_t>(step.pause_ms);
        script_.pop_front();
        // A wait with a time limit ends with the pause; one without sleeps on.
        if (timeout_ms > 0) return false;
    }
}

}  // namespace platform
