// The browser backend. The page's script keeps a queue of input events already
// in the PC's terms (screen pixels, driver button bits, BIOS key codes); this
// side takes them one at a time. A wait hands the processor back to the
// browser until the next event comes, or until its time limit when it has one
// (only the keyboard's repeat of a held key and scanning set one): otherwise
// on the page only input can give the program something to do, so an idle
// page runs no code at all. The frame is turned into RGBA here and put on the canvas in one go.
#include "backends/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends/web/web_js.h"
#include "commands/commands.h"

namespace platform {

using commands::command_from_id;

namespace {

class WebBackend final : public Backend {
public:
    bool open_display(const char* title, std::string& error) override {
        if (pembol_js_open(title) == 0) {
            error = "no canvas on the page";
            return false;
        }
        return true;
    }

    void close_display() override { pembol_js_close(); }

    void present(const std::uint8_t* frame, const Rgb* palette16) override {
        std::uint32_t colours[16];
        // Canvas pixels are R, G, B, A in memory order: little-endian words.
        for (int i = 0; i < 16; ++i)
            colours[i] = 0xFF000000u | std::uint32_t{palette16[i].b} << 16 | std::uint32_t{palette16[i].g} << 8 |
                         palette16[i].r;
        for (std::size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = colours[frame[i] & 0x0F];
        pembol_js_present(rgba_.data());
    }

    bool next_event(InputEvent& event, int timeout_ms) override {
        if (take(event)) return true;
        // 0 only looks; any other wait sleeps until the page has input (or the time is up).
        if (timeout_ms == 0) return false;
        pembol_js_wait(timeout_ms);
        return take(event);
    }

    void set_cursor_visible(bool visible) override { pembol_js_cursor(visible ? 1 : 0); }

    // A page cannot move the user's pointer; the program's idea of where it is
    // moves all the same (the mouse driver keeps it), and the page draws a
    // pointer of its own there in keyboard mode.
    void warp_pointer(int x, int y) override { pembol_js_pointer(x, y); }

    void show_notice(const std::string& text) override { pembol_js_notice(text.c_str()); }
    bool full_screen() const override { return pembol_js_full_screen() != 0; }
    void toggle_full_screen() override { pembol_js_toggle_full_screen(); }
    void leave_full_screen() override { pembol_js_leave_full_screen(); }

private:
    // The next event the page queued that names a known kind (and, for a
    // command, a known command); any other is refused on the page's console.
    static bool take(InputEvent& event) {
        int fields[7] = {};
        while (pembol_js_take(fields) != 0) {
            if (translate(fields, event)) return true;
        }
        return false;
    }

    static bool translate(const int fields[7], InputEvent& event) {
        if (fields[0] < 0 || fields[0] > InputEvent::kLastKind) {
            refuse("an input event of unknown kind " + std::to_string(fields[0]));
            return false;
        }
        event = InputEvent{};
        event.kind = static_cast<InputEvent::Kind>(fields[0]);
        if (event.kind == InputEvent::Kind::Command) {
            if (!command_from_id(fields[5])) {
                refuse("an unknown command " + std::to_string(fields[5]));
                return false;
            }
            event.command = static_cast<CommandId>(fields[5]);
            event.repeat = fields[6] != 0;
        }
        event.x = static_cast<std::int16_t>(std::clamp(fields[1], 0, kScreenWidth - 1));
        event.y = static_cast<std::int16_t>(std::clamp(fields[2], 0, kScreenHeight - 1));
        event.buttons = static_cast<std::uint8_t>(fields[3] & 0x03);
        event.scancode = static_cast<std::uint16_t>(fields[4]);
        return true;
    }

    static void refuse(const std::string& what) { pembol_js_refused(("refused " + what).c_str()); }

    std::array<std::uint32_t, kScreenWidth * kScreenHeight> rgba_{};
};

}  // namespace

Backend* web_backend() {
    static WebBackend backend;
    return &backend;
}

}  // namespace platform
