// The keyboard services stand-in: a queue of key presses fed by the input pump,
// the repeat of the key held down, and the feeder's keys.
#include "dos/keyboard.h"

#include <algorithm>
#include <deque>

#include "dos/backend.h"
#include "dos/input.h"

namespace {

std::deque<std::uint16_t> g_keys;
int g_delay_code = 1, g_rate_code = 11;  // the PC's power-on typematic setting
// The key held down (0: none) and when it next repeats (platform::clock_ms).
std::uint16_t g_held = 0;
std::uint64_t g_repeat_at = 0;
platform::KeyFeeder* g_feeder = nullptr;

std::uint8_t scan_of(std::uint16_t key) { return static_cast<std::uint8_t>(key >> 8); }

// The held key's repeat when it is due. One at a time: a program that was
// busy meanwhile gets one repeat, not a burst that would carry the pointer on
// after the key was let go.
std::uint16_t repeat_due(std::uint64_t now) {
    if (g_held == 0 || now < g_repeat_at) return 0;
    g_repeat_at = std::max(g_repeat_at + static_cast<std::uint64_t>(platform::typematic_period_ms(g_rate_code)), now);
    return g_held;
}

// How long the wait for a key may sleep: until the held key repeats or the
// feeder has a key, whichever comes first; kWaitForEvent for as long as it takes.
int sleep_limit(std::uint64_t now) {
    int limit = platform::kWaitForEvent;
    if (g_held != 0) limit = static_cast<int>(g_repeat_at > now ? g_repeat_at - now : 0);
    if (g_feeder != nullptr) {
        const int feed = g_feeder->next_feed_in(now);
        if (feed >= 0 && (limit < 0 || feed < limit)) limit = feed;
    }
    return limit;
}

}  // namespace

std::uint16_t kbd_read_key() {
    platform::ClickWait click_wait;
    for (;;) {
        platform::input_pump();
        if (platform::input_quit_requested()) platform::input_quit_program();
        if (!g_keys.empty()) break;
        const std::uint64_t now = platform::clock_ms();
        if (const std::uint16_t key = repeat_due(now)) return key;
        if (g_feeder != nullptr)
            if (const std::uint16_t key = g_feeder->feed(now)) return key;
        platform::input_wait(sleep_limit(now));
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
    g_delay_code = delay_code & 0x03;
    g_rate_code = rate_code & 0x1F;
}

namespace platform {

void set_key_feeder(KeyFeeder* feeder) { g_feeder = feeder; }

int typematic_delay_ms(int delay_code) { return 250 * ((delay_code & 0x03) + 1); }

int typematic_period_ms(int rate_code) {
    // The PC keyboard's rate: (8 + A) x 2^B x 4.17 ms, A the low three bits of
    // the code and B the next two (code 0: 33 ms, 30 a second).
    const int a = rate_code & 0x07, b = (rate_code >> 3) & 0x03;
    return ((8 + a) * (1 << b) * 417 + 50) / 100;
}

void kbd_get_typematic(int* delay_code, int* rate_code) {
    *delay_code = g_delay_code;
    *rate_code = g_rate_code;
}

void keyboard_push(std::uint16_t scancode) {
    if (g_feeder != nullptr && at_click_wait() && g_feeder->take_press(clock_ms())) return;
    // Like the PC's type-ahead buffer, it holds fifteen keys and drops the rest.
    if (g_keys.size() < 15) g_keys.push_back(scancode);
    // The key pressed last is the one that repeats, as on the PC.
    g_held = scan_of(scancode) != 0 ? scancode : 0;
    g_repeat_at = clock_ms() + static_cast<std::uint64_t>(typematic_delay_ms(g_delay_code));
}

void keyboard_release(std::uint16_t scancode) {
    if (g_held != 0 && scan_of(g_held) == scan_of(scancode)) g_held = 0;
}

bool keyboard_switch_pressed() { return g_feeder != nullptr && at_click_wait() && g_feeder->take_press(clock_ms()); }

std::uint16_t keyboard_take_waiting() {
    if (g_keys.empty()) return 0;
    std::uint16_t key = g_keys.front();
    g_keys.pop_front();
    return key;
}

void keyboard_reset() {
    g_keys.clear();
    g_delay_code = 1;
    g_rate_code = 11;
    g_held = 0;
    g_repeat_at = 0;
}

}  // namespace platform
