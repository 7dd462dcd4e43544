// The PC keyboard as the BIOS key services hand it out: for a key given by its
// USB HID usage code (the numbering SDL's scancodes and most window systems'
// physical key codes follow), its set-1 scan code and the ASCII code that goes
// with it on a US layout. Every backend translates its keys through here.
#pragma once

#include <cstdint>

namespace platform {

// The modifier keys in effect at a key press.
struct KeyModifiers {
    bool shift = false, caps_lock = false, ctrl = false, alt = false, num_lock = false;
};

// The PC scan code of a key, or 0 for a key the PC keyboard has no code for.
std::uint8_t pc_scan_code(int hid_usage);

// The BIOS key code (scan code in the high byte, ASCII in the low byte) for a
// key press, or 0 for a key the BIOS key read would not hand out.
std::uint16_t bios_key(int hid_usage, KeyModifiers modifiers);

}  // namespace platform
