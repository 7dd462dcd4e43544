// Stand-in for the PC keyboard services: a queue of key presses, each as its
// PC scan code in the high byte (39h Space, 1Ch Enter, 48h/50h/4Bh/4Dh arrows),
// and the keyboard's own repeat of a held key at its typematic setting.
#pragma once

#include <cstdint>

// Waits for a key and returns scan code << 8 | ASCII. At a wait after the
// user asked to quit, the program ends as its quit button does. The program
// reads keys only for its pointer (keyboard mode), so this wait is one of its
// click waits (dos/input.h).
std::uint16_t kbd_read_key();
// True when a key is waiting (does not remove it).
bool kbd_key_waiting();
// Typematic setting: delay code and rate code as the PC keyboard takes them
// (delay 250 ms x (code + 1); rate code 0 is 30 a second, 31 is 2 a second).
void kbd_set_typematic(int delay_code, int rate_code);

namespace platform {

// Something that hands the program keys of its own while it waits for one
// (the book's one-switch scanning), and takes the user's presses as its switch.
class KeyFeeder {
public:
    virtual ~KeyFeeder() = default;
    // A key or a mouse button was pressed while the program waits for a key
    // at a click wait: true when the feeder takes it (it then goes no further).
    virtual bool take_press(std::uint64_t now_ms) = 0;
    // The key to hand the program now (scan code << 8), or 0 for none yet.
    virtual std::uint16_t feed(std::uint64_t now_ms) = 0;
    // Milliseconds from now_ms until feed has a key; kWaitForEvent for never.
    virtual int next_feed_in(std::uint64_t now_ms) const = 0;
};
// The one feeder, or none (nullptr). It stays through reset_all: it is wiring.
void set_key_feeder(KeyFeeder* feeder);

void keyboard_push(std::uint16_t scancode);     // a key pressed (the input pump)
void keyboard_release(std::uint16_t scancode);  // a key let go (the input pump)
// A mouse button pressed while none was held: the feeder's switch, if it takes it.
bool keyboard_switch_pressed();
// Takes the key that kbd_key_waiting found, outside a click wait (the console's key wait).
std::uint16_t keyboard_take_waiting();
void keyboard_reset();
// The typematic setting as last set (delay code, rate code), for the tests.
void kbd_get_typematic(int* delay_code, int* rate_code);
// The typematic setting in milliseconds: the wait before the first repeat, and between repeats.
int typematic_delay_ms(int delay_code);
int typematic_period_ms(int rate_code);

}  // namespace platform
