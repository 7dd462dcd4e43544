// Stand-in for the PC keyboard services: a queue of key presses, each as its
// PC scan code in the high byte (39h Space, 1Ch Enter, 48h/50h/4Bh/4Dh arrows).
#pragma once

#include <cstdint>

// Waits for a key and returns scan code << 8 | ASCII. At a wait after the
// user asked to quit, the program ends as its quit button does.
std::uint16_t kbd_read_key();
// True when a key is waiting (does not remove it).
bool kbd_key_waiting();
// Typematic setting: delay code and rate code as the PC keyboard takes them.
void kbd_set_typematic(int delay_code, int rate_code);

namespace platform {
void keyboard_push(std::uint16_t scancode);  // called by the input pump
void keyboard_reset();
// The typematic setting as last set (delay code, rate code), for the tests.
void kbd_get_typematic(int* delay_code, int* rate_code);
}  // namespace platform
