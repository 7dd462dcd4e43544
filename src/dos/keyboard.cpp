// The keyboard services stand-in: a queue of key presses fed by the input pump.
#include "dos/keyboard.h"

#include <deque>

#include "dos/input.h"

namespace {
std::deque<std::uint16_t> g_keys;
int g_delay_code = 1, g_rate_code = 11;  // the PC's power-on typematic setting
}

std::uint16_t kbd_read_key() {
    for (;;) {
        platform::input_pump();
        if (platform::input_quit_requested()) platform::input_quit_program();
        if (!g_keys.empty()) break;
        platform::input_wait();
    }
    std::uint16_t key = g_keys.front();
    g_keys.pop_front();
    return key;
}

bool kbd_key_waiting() {
    platform::input_pump();
    return !g_keys.empty();
}

void kbd_set_typematic(int delay_code, int rate_code) {
    g_delay_code = delay_code;
    g_rate_code = rate_code;
}

namespace platform {

void kbd_get_typematic(int* delay_code, int* rate_code) {
    *delay_code = g_delay_code;
    *rate_code = g_rate_code;
}

void keyboard_push(std::uint16_t scancode) {
    // Like the PC's type-ahead buffer, it holds fifteen keys and drops the rest.
    if (g_keys.size() < 15) g_keys.push_back(scancode);
}

void keyboard_reset() {
    g_keys.clear();
    g_delay_code = 1;
    g_rate_code = 11;
}

}  // namespace platform
