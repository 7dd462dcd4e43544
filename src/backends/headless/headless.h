// The headless backend: keeps the frame it was last shown and takes its input
// from a script. When the program waits for input and the script has run dry,
// it throws ScriptRanDry instead of waiting, so a test fails at once. Its clock
// is the script's: it stands still except where the script lets time pass.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "dos/backend.h"

namespace platform {

struct ScriptRanDry : std::runtime_error {
    ScriptRanDry() : std::runtime_error("the program waited for input after the script ran dry") {}
};

class HeadlessBackend : public Backend {
public:
    // Script building: each call appends one or more events.
    HeadlessBackend& move(int x, int y);
    HeadlessBackend& press(int x, int y, std::uint8_t buttons = 1);
    HeadlessBackend& release(int x, int y, std::uint8_t buttons = 0);
    // A move to (x, y), a press and the release.
    HeadlessBackend& click(int x, int y, std::uint8_t buttons = 1);
    HeadlessBackend& key(std::uint8_t scancode, std::uint8_t ascii = 0);
    HeadlessBackend& key_release(std::uint8_t scancode);
    // Time passes: a wait with a time limit takes its limit off the pause
    // (and finds no event while the pause lasts); a wait without one sleeps
    // through it to the next event.
    HeadlessBackend& pause(int ms);
    HeadlessBackend& quit();
    // A command key (Ctrl+Z and the like), with the key code it came from.
    HeadlessBackend& command(commands::Command command, std::uint16_t key, bool repeat = false);

    // Makes open() fail with this text.
    void fail_open(const std::string& reason) { open_failure_ = reason; }

    bool open_display(const char* title, std::string& error) override;
    void close_display() override;
    void present(const std::uint8_t* frame, const Rgb* palette16) override;
    bool next_event(InputEvent& event, int timeout_ms) override;
    std::uint64_t clock_ms() const override { return clock_ms_; }
    void set_cursor_visible(bool visible) override { cursor_visible_ = visible; }
    void warp_pointer(int x, int y) override { warps_.push_back({x, y, clock_ms_}); }
    void show_notice(const std::string& text) override { notices_.push_back(text); }
    void post_notice(const std::string& text) override {
        const std::lock_guard<std::mutex> hold(posted_lock_);
        posted_.push_back(text);
    }
    // The display starts as a window; set_full_screen puts it in full screen.
    void set_full_screen(bool full) { full_screen_ = full; }
    bool full_screen() const override { return full_screen_; }
    void toggle_full_screen() override {
        full_screen_ = !full_screen_;
        ++toggled_full_screen_;
    }
    void leave_full_screen() override {
        full_screen_ = false;
        ++left_full_screen_;
    }

    bool is_open() const { return open_; }
    const std::string& title() const { return title_; }
    int close_count() const { return close_count_; }
    bool cursor_visible() const { return cursor_visible_; }
    std::size_t events_left() const { return script_.size(); }
    // The frame as last shown (empty before the first present).
    const std::vector<std::uint8_t>& shown() const { return shown_; }
    // Where the pointer was placed, and at what time of the clock.
    struct Point { int x, y; std::uint64_t at_ms = 0; };
    const std::vector<Point>& warps() const { return warps_; }
    const std::vector<std::string>& notices() const { return notices_; }
    // The notices posted so far, from any thread.
    std::vector<std::string> posted_notices() const {
        const std::lock_guard<std::mutex> hold(posted_lock_);
        return posted_;
    }
    int left_full_screen() const { return left_full_screen_; }
    int toggled_full_screen() const { return toggled_full_screen_; }

private:
    // One step of the script: an event, or (pause_ms > 0) time passing.
    struct Step {
        InputEvent event;
        int pause_ms = 0;
    };
    std::deque<Step> script_;
    std::uint64_t clock_ms_ = 1000;
    std::string open_failure_;
    std::string title_;
    bool open_ = false;
    int close_count_ = 0;
    bool cursor_visible_ = false;
    std::vector<std::uint8_t> shown_;
    std::vector<Point> warps_;
    std::vector<std::string> notices_;
    mutable std::mutex posted_lock_;
    std::vector<std::string> posted_;
    int left_full_screen_ = 0;
    int toggled_full_screen_ = 0;
    bool full_screen_ = false;
};

}  // namespace platform
