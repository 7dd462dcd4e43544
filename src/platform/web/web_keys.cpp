// The page's physical keys to PC scan codes, US layout, as the BIOS reports
// them: the scan code of the key and the ASCII code, plain or shifted.
#include "web_keys.h"

#include <cstring>

namespace platform {

namespace {

struct PcKey {
    const char* code;  // KeyboardEvent.code
    std::uint8_t scan;
    char plain, shifted;
};

constexpr PcKey kPcKeys[] = {
    // Letters: the BIOS gives the ASCII code of the letter, capital with Shift.
    {"KeyA", 0x1E, 'a', 'A'}, {"KeyB", 0x30, 'b', 'B'}, {"KeyC", 0x2E, 'c', 'C'},
    {"KeyD", 0x20, 'd', 'D'}, {"KeyE", 0x12, 'e', 'E'}, {"KeyF", 0x21, 'f', 'F'},
    {"KeyG", 0x22, 'g', 'G'}, {"KeyH", 0x23, 'h', 'H'}, {"KeyI", 0x17, 'i', 'I'},
    {"KeyJ", 0x24, 'j', 'J'}, {"KeyK", 0x25, 'k', 'K'}, {"KeyL", 0x26, 'l', 'L'},
    {"KeyM", 0x32, 'm', 'M'}, {"KeyN", 0x31, 'n', 'N'}, {"KeyO", 0x18, 'o', 'O'},
    {"KeyP", 0x19, 'p', 'P'}, {"KeyQ", 0x10, 'q', 'Q'}, {"KeyR", 0x13, 'r', 'R'},
    {"KeyS", 0x1F, 's', 'S'}, {"KeyT", 0x14, 't', 'T'}, {"KeyU", 0x16, 'u', 'U'},
    {"KeyV", 0x2F, 'v', 'V'}, {"KeyW", 0x11, 'w', 'W'}, {"KeyX", 0x2D, 'x', 'X'},
    {"KeyY", 0x15, 'y', 'Y'}, {"KeyZ", 0x2C, 'z', 'Z'},
    // The digit row.
    {"Digit1", 0x02, '1', '!'}, {"Digit2", 0x03, '2', '@'}, {"Digit3", 0x04, '3', '#'},
    {"Digit4", 0x05, '4', '$'}, {"Digit5", 0x06, '5', '%'}, {"Digit6", 0x07, '6', '^'},
    {"Digit7", 0x08, '7', '&'}, {"Digit8", 0x09, '8', '*'}, {"Digit9", 0x0A, '9', '('},
    {"Digit0", 0x0B, '0', ')'}, {"Minus", 0x0C, '-', '_'}, {"Equal", 0x0D, '=', '+'},
    // Editing and punctuation keys.
    {"Escape", 0x01, 0x1B, 0x1B}, {"Backspace", 0x0E, 0x08, 0x08}, {"Tab", 0x0F, 0x09, 0x00},
    {"Enter", 0x1C, 0x0D, 0x0D}, {"Space", 0x39, ' ', ' '},
    {"BracketLeft", 0x1A, '[', '{'}, {"BracketRight", 0x1B, ']', '}'},
    {"Semicolon", 0x27, ';', ':'}, {"Quote", 0x28, '\'', '"'}, {"Backquote", 0x29, '`', '~'},
    {"Backslash", 0x2B, '\\', '|'}, {"IntlBackslash", 0x56, '\\', '|'},
    {"Comma", 0x33, ',', '<'}, {"Period", 0x34, '.', '>'}, {"Slash", 0x35, '/', '?'},
    // Function keys F1 to F10 (the BIOS key read drops F11 and F12).
    {"F1", 0x3B, 0, 0}, {"F2", 0x3C, 0, 0}, {"F3", 0x3D, 0, 0}, {"F4", 0x3E, 0, 0},
    {"F5", 0x3F, 0, 0}, {"F6", 0x40, 0, 0}, {"F7", 0x41, 0, 0}, {"F8", 0x42, 0, 0},
    {"F9", 0x43, 0, 0}, {"F10", 0x44, 0, 0},
    // The cursor block.
    {"ArrowUp", 0x48, 0, 0}, {"ArrowDown", 0x50, 0, 0}, {"ArrowLeft", 0x4B, 0, 0},
    {"ArrowRight", 0x4D, 0, 0}, {"Home", 0x47, 0, 0}, {"End", 0x4F, 0, 0},
    {"PageUp", 0x49, 0, 0}, {"PageDown", 0x51, 0, 0}, {"Insert", 0x52, 0, 0},
    {"Delete", 0x53, 0, 0},
    // The numeric keypad, as with Num Lock off; its Enter is Enter.
    {"Numpad8", 0x48, 0, 0}, {"Numpad2", 0x50, 0, 0}, {"Numpad4", 0x4B, 0, 0},
    {"Numpad6", 0x4D, 0, 0}, {"Numpad7", 0x47, 0, 0}, {"Numpad1", 0x4F, 0, 0},
    {"Numpad9", 0x49, 0, 0}, {"Numpad3", 0x51, 0, 0}, {"Numpad0", 0x52, 0, 0},
    {"NumpadDecimal", 0x53, 0, 0}, {"Numpad5", 0x4C, 0, 0},
    {"NumpadEnter", 0x1C, 0x0D, 0x0D}, {"NumpadDivide", 0x35, '/', '/'},
    {"NumpadMultiply", 0x37, '*', '*'}, {"NumpadSubtract", 0x4A, '-', '-'},
    {"NumpadAdd", 0x4E, '+', '+'},
};

const PcKey* find_pc_key(const char* code) {
    for (const PcKey& key : kPcKeys)
        if (std::strcmp(key.code, code) == 0) return &key;
    return nullptr;
}

// The keypad's digits when Num Lock is on: "Numpad0".."Numpad9" and the point.
char keypad_digit(const char* code) {
    if (std::strcmp(code, "NumpadDecimal") == 0) return '.';
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' && code[7] == '\0')
        return code[6];
    return 0;
}

}  // namespace

std::uint16_t web_bios_key(const char* code, unsigned modifiers) {
    if (code == nullptr) return 0;
    const PcKey* key = find_pc_key(code);
    if (key == nullptr) return 0;
    const bool shift = (modifiers & kWebShift) != 0;
    const bool caps = (modifiers & kWebCapsLock) != 0;
    const bool letter = key->plain >= 'a' && key->plain <= 'z';
    char ascii = (letter ? shift != caps : shift) ? key->shifted : key->plain;
    if (char digit = keypad_digit(code); digit != 0 && (modifiers & kWebNumLock) != 0) ascii = digit;
    if ((modifiers & kWebAlt) != 0) ascii = 0;
    else if ((modifiers & kWebCtrl) != 0) ascii = letter ? static_cast<char>(key->plain - 'a' + 1) : 0;
    return static_cast<std::uint16_t>(key->scan << 8 | static_cast<std::uint8_t>(ascii));
}

}  // namespace platform
