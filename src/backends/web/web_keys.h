// The page's keys in the PC's terms: a KeyboardEvent.code (the physical key,
// whatever the layout) and the modifier state become the BIOS key code that the
// keyboard services hand out, through the PC key table every backend shares;
// a KeyboardEvent.key (the key's meaning in the user's layout) gives the
// command of the key table, if any.
#pragma once

#include <cstdint>

namespace platform {

// Modifier bits as the page passes them.
enum WebKeyModifier : unsigned {
    kWebShift = 1,
    kWebCtrl = 2,
    kWebAlt = 4,
    kWebCapsLock = 8,
    kWebNumLock = 16,
};

// The USB HID usage code of a KeyboardEvent.code, or 0 for a key the PC
// keyboard does not have.
int web_key_usage(const char* code);

// Scan code << 8 | ASCII for the key, or 0 for a key the PC keyboard services
// would not hand out (the page then leaves the key to the browser).
std::uint16_t web_bios_key(const char* code, unsigned modifiers);

// The number of the command (commands/commands.h) that the key gives by its
// meaning, KeyboardEvent.key, through the key table every backend shares; -1
// for none.
int web_key_command(const char* key, unsigned modifiers);

}  // namespace platform
