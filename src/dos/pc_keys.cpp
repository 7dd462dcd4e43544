// The table from USB HID usage codes to PC scan codes and US-layout ASCII.
#include "dos/pc_keys.h"

namespace platform {

namespace {

// USB HID usage codes (keyboard page) of the keys the PC keyboard has.
namespace hid {
constexpr int a = 0x04;          // the letters follow in order to z = 0x1D
constexpr int digit1 = 0x1E;     // 1 to 9 follow in order, then 0 at 0x27
constexpr int digit0 = 0x27;
constexpr int enter = 0x28, escape = 0x29, backspace = 0x2A, tab = 0x2B, space = 0x2C;
constexpr int minus = 0x2D, equals = 0x2E, left_bracket = 0x2F, right_bracket = 0x30;
constexpr int backslash = 0x31, non_us_hash = 0x32, semicolon = 0x33, apostrophe = 0x34;
constexpr int grave = 0x35, comma = 0x36, period = 0x37, slash = 0x38;
constexpr int f1 = 0x3A;         // F1 to F10 follow in order
constexpr int insert = 0x49, home = 0x4A, page_up = 0x4B, del = 0x4C, end = 0x4D, page_down = 0x4E;
constexpr int right = 0x4F, left = 0x50, down = 0x51, up = 0x52;
constexpr int kp_divide = 0x54, kp_multiply = 0x55, kp_minus = 0x56, kp_plus = 0x57, kp_enter = 0x58;
constexpr int kp1 = 0x59;        // keypad 1 to 9 follow in order, then 0 and the period
constexpr int kp0 = 0x62, kp_period = 0x63;
constexpr int non_us_backslash = 0x64;
}  // namespace hid

// One key: its usage code, its scan code, and the ASCII code the BIOS hands
// out with it, plain and shifted (0 for keys without one).
struct PcKey {
    int hid;
    std::uint8_t scan;
    char plain, shifted;
};

// The letters in alphabetical order: their scan codes follow the keyboard's rows.
constexpr std::uint8_t kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr char kDigitShifted[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

constexpr PcKey kOtherKeys[] = {
    {hid::minus, 0x0C, '-', '_'}, {hid::equals, 0x0D, '=', '+'},
    // Editing and punctuation keys.
    {hid::escape, 0x01, 0x1B, 0x1B}, {hid::backspace, 0x0E, 0x08, 0x08},
    {hid::tab, 0x0F, 0x09, 0x00}, {hid::enter, 0x1C, 0x0D, 0x0D},
    {hid::space, 0x39, ' ', ' '},
    {hid::left_bracket, 0x1A, '[', '{'}, {hid::right_bracket, 0x1B, ']', '}'},
    {hid::semicolon, 0x27, ';', ':'}, {hid::apostrophe, 0x28, '\'', '"'},
    {hid::grave, 0x29, '`', '~'}, {hid::backslash, 0x2B, '\\', '|'},
    {hid::non_us_hash, 0x2B, '\\', '|'}, {hid::non_us_backslash, 0x56, '\\', '|'},
    {hid::comma, 0x33, ',', '<'}, {hid::period, 0x34, '.', '>'},
    {hid::slash, 0x35, '/', '?'},
    // The cursor block.
    {hid::up, 0x48, 0, 0}, {hid::down, 0x50, 0, 0},
    {hid::left, 0x4B, 0, 0}, {hid::right, 0x4D, 0, 0},
    {hid::home, 0x47, 0, 0}, {hid::end, 0x4F, 0, 0},
    {hid::page_up, 0x49, 0, 0}, {hid::page_down, 0x51, 0, 0},
    {hid::insert, 0x52, 0, 0}, {hid::del, 0x53, 0, 0},
    // The numeric keypad, as with Num Lock off; its Enter is Enter.
    {hid::kp1 + 7, 0x48, 0, 0}, {hid::kp1 + 1, 0x50, 0, 0},
    {hid::kp1 + 3, 0x4B, 0, 0}, {hid::kp1 + 5, 0x4D, 0, 0},
    {hid::kp1 + 6, 0x47, 0, 0}, {hid::kp1, 0x4F, 0, 0},
    {hid::kp1 + 8, 0x49, 0, 0}, {hid::kp1 + 2, 0x51, 0, 0},
    {hid::kp0, 0x52, 0, 0}, {hid::kp_period, 0x53, 0, 0},
    {hid::kp1 + 4, 0x4C, 0, 0},
    {hid::kp_enter, 0x1C, 0x0D, 0x0D}, {hid::kp_divide, 0x35, '/', '/'},
    {hid::kp_multiply, 0x37, '*', '*'}, {hid::kp_minus, 0x4A, '-', '-'},
    {hid::kp_plus, 0x4E, '+', '+'},
};

bool find_pc_key(int usage, PcKey& key) {
    if (usage >= hid::a && usage < hid::a + 26) {
        const int n = usage - hid::a;
        key = {usage, kLetterScans[n], static_cast<char>('a' + n), static_cast<char>('A' + n)};
        return true;
    }
    if (usage >= hid::digit1 && usage <= hid::digit0) {
        const int digit = (usage - hid::digit1 + 1) % 10;  // the row runs 1 to 9, then 0
        key = {usage, static_cast<std::uint8_t>(0x02 + (digit + 9) % 10), static_cast<char>('0' + digit),
               kDigitShifted[digit]};
        return true;
    }
    // F1 to F10 (the BIOS key read drops F11 and F12).
    if (usage >= hid::f1 && usage < hid::f1 + 10) {
        key = {usage, static_cast<std::uint8_t>(0x3B + usage - hid::f1), 0, 0};
        return true;
    }
    for (const PcKey& k : kOtherKeys) {
        if (k.hid == usage) {
            key = k;
            return true;
        }
    }
    return false;
}

// The keypad's digits and period when Num Lock is on.
char keypad_character(int usage) {
    if (usage >= hid::kp1 && usage < hid::kp1 + 9) return static_cast<char>('1' + usage - hid::kp1);
    if (usage == hid::kp0) return '0';
    if (usage == hid::kp_period) return '.';
    return 0;
}

}  // namespace

std::uint8_t pc_scan_code(int hid_usage) {
    PcKey key{};
    return find_pc_key(hid_usage, key) ? key.scan : 0;
}

std::uint16_t bios_key(int hid_usage, KeyModifiers mods) {
    PcKey key{};
    if (!find_pc_key(hid_usage, key)) return 0;
    const bool letter = key.plain >= 'a' && key.plain <= 'z';
    // Caps Lock turns only the letters to capitals; Shift undoes it there.
    char ascii = (letter ? mods.shift != mods.caps_lock : mods.shift) ? key.shifted : key.plain;
    if (char c = keypad_character(hid_usage); c != 0 && mods.num_lock) ascii = c;
    if (mods.alt) ascii = 0;
    else if (mods.ctrl) ascii = letter ? static_cast<char>(key.plain - 'a' + 1) : 0;
    return static_cast<std::uint16_t>(key.scan << 8 | static_cast<std::uint8_t>(ascii));
}

}  // namespace platform
