// KeyboardEvent.code names to USB HID usage codes, the numbering the PC key
// table is keyed by. The names follow the physical keys of a US keyboard.
#include "backends/web/web_keys.h"

#include <cstring>

#include "commands/key_table.h"
#include "dos/pc_keys.h"

namespace platform {

using commands::Command;
using commands::command_for_key;

namespace {

// Turns the browser's key names into what the program understands. A physical key's code becomes a
// usage number, by arithmetic for letters and digits and by table for the rest, and that number
// with the modifiers gives the BIOS key. Commands take a separate path that skips the usage
// numbers and looks up the key string directly.
struct Usage {
    const char* code;
    int usage;
};

constexpr Usage kUsages[] = {
    {"Enter", 0x28}, {"Escape", 0x29}, {"Backspace", 0x2A}, {"Tab", 0x2B}, {"Space", 0x2C},
    {"Minus", 0x2D}, {"Equal", 0x2E}, {"BracketLeft", 0x2F}, {"BracketRight", 0x30},
    {"Backslash", 0x31}, {"Semicolon", 0x33}, {"Quote", 0x34}, {"Backquote", 0x35},
    {"Comma", 0x36}, {"Period", 0x37}, {"Slash", 0x38},
    {"F1", 0x3A}, {"F2", 0x3B}, {"F3", 0x3C}, {"F4", 0x3D}, {"F5", 0x3E}, {"F6", 0x3F},
    {"F7", 0x40}, {"F8", 0x41}, {"F9", 0x42}, {"F10", 0x43}, {"F11", 0x44}, {"F12", 0x45},
    {"Insert", 0x49}, {"Home", 0x4A}, {"PageUp", 0x4B}, {"Delete", 0x4C}, {"End", 0x4D},
    {"PageDown", 0x4E}, {"ArrowRight", 0x4F}, {"ArrowLeft", 0x50}, {"ArrowDown", 0x51},
    {"ArrowUp", 0x52},
    {"NumpadDivide", 0x54}, {"NumpadMultiply", 0x55}, {"NumpadSubtract", 0x56}, {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58}, {"NumpadDecimal", 0x63}, {"IntlBackslash", 0x64},
};

}  // namespace

// Gives 0 for a null or unknown name, which web_bios_key relies on to stop early. Each test checks
// the prefix before it reads the next character, and the closing '\0' test turns away longer
// names. "KeyC" gives 0x04 + 2 = 0x06.
int web_key_usage(const char* code) {
    if (code == nullptr) return 0;
    // "KeyA" to "KeyZ", "Digit1" to "Digit0", "Numpad1" to "Numpad0": in order, as the usages are.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return 0x04 + (code[3] - 'A');
    // Zero follows nine in the usages: "Digit1" is 0x1E, "Digit9" 0x26 and "Digit0" 0x27. The
    // numpad digits below run the same way, from 0x59 to 0x62.
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0')
        return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == '\0')
        return code[6] == '0' ? 0x62 : 0x59 + (code[6] - '1');
    // Names such as "NumpadEnter" get here because no digit follows their prefix.
    for (const Usage& u : kUsages)
        if (std::strcmp(u.code, code) == 0) return u.usage;
    return 0;
}

namespace {

KeyModifiers key_modifiers(unsigned modifiers) {
    KeyModifiers m;
    m.shift = (modifiers & kWebShift) != 0;
    m.ctrl = (modifiers & kWebCtrl) != 0;
    m.alt = (modifiers & kWebAlt) != 0;
    m.caps_lock = (modifiers & kWebCapsLock) != 0;
    m.num_lock = (modifiers & kWebNumLock) != 0;
    return m;
}

}  // namespace

std::uint16_t web_bios_key(const char* code, unsigned modifiers) {
    const int usage = web_key_usage(code);
    if (usage == 0) return 0;
    return bios_key(usage, key_modifiers(modifiers));
}

// Here -1 stands for no command, unlike the 0 that the two functions above return for no key.
int web_key_command(const char* key, unsigned modifiers) {
    if (key == nullptr) return -1;
    const std::optional<Command> command = command_for_key(key, key_modifiers(modifiers));
    return command ? static_cast<int>(*command) : -1;
}

}  // namespace platform
