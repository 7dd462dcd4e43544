// The PC key table: scan codes and the BIOS key codes with their ASCII, for
// keys given by their USB HID usage codes.
#include <gtest/gtest.h>

#include "dos/pc_keys.h"

namespace {

// Checks two lookups that start from a USB HID usage code: one gives the bare PC scan code, the
// other combines that scan code with the ASCII value chosen by the modifier keys. Each suite is a
// table of rows, and the row's name becomes the test's name. In both lookups 0 is the answer for a
// key that has no PC code here.
struct ScanCase {
    const char* name;
    int hid;
    int scan;
};

class ScanCodes : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCodes, KeyGivesItsPcScanCode) {
    EXPECT_EQ(platform::pc_scan_code(GetParam().hid), GetParam().scan);
}

// HID codes number the letters alphabetically while scan codes follow the keyboard rows, so Q, W
// and E are 20, 26 and 8 on one side but 0x10, 0x11 and 0x12 on the other. Digit 0 comes after 9
// in both. Keypad keys share codes with their main counterparts: both Enters give 0x1C, and keypad
// 8 gives the same 0x48 as Up.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanCodes,
    ::testing::Values(ScanCase{"Space", 44, 0x39}, ScanCase{"Enter", 40, 0x1C}, ScanCase{"Up", 82, 0x48},
                      ScanCase{"Down", 81, 0x50}, ScanCase{"Left", 80, 0x4B}, ScanCase{"Right", 79, 0x4D},
                      ScanCase{"Escape", 41, 0x01}, ScanCase{"Backspace", 42, 0x0E}, ScanCase{"Tab", 43, 0x0F},
                      ScanCase{"A", 4, 0x1E}, ScanCase{"Q", 20, 0x10}, ScanCase{"W", 26, 0x11},
                      ScanCase{"E", 8, 0x12}, ScanCase{"Z", 29, 0x2C}, ScanCase{"M", 16, 0x32},
                      ScanCase{"Digit1", 30, 0x02}, ScanCase{"Digit9", 38, 0x0A}, ScanCase{"Digit0", 39, 0x0B},
                      ScanCase{"F1", 58, 0x3B}, ScanCase{"F10", 67, 0x44}, ScanCase{"KeypadEnter", 88, 0x1C},
                      ScanCase{"Keypad8", 96, 0x48}, ScanCase{"Keypad5", 93, 0x4C},
                      ScanCase{"ShiftHasNone", 225, 0}, ScanCase{"CtrlHasNone", 224, 0},
                      ScanCase{"F11HasNone", 68, 0}, ScanCase{"CapsLockHasNone", 57, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    int hid;
    platform::KeyModifiers mods;
    // The scan code is in the high byte and the ASCII value in the low byte: 0x1E61 is scan code
    // 0x1E with 'a' (0x61).
    std::uint16_t bios;
};

class BiosKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BiosKeys, KeyPressGivesScanCodeAndAscii) {
    EXPECT_EQ(platform::bios_key(GetParam().hid, GetParam().mods), GetParam().bios);
}

// The five flags are positional, so the table rows below depend on this order: shift, caps, ctrl,
// alt, num.
platform::KeyModifiers mods(bool shift, bool caps, bool ctrl, bool alt, bool num) {
    platform::KeyModifiers m;
    m.shift = shift;
    m.caps_lock = caps;
    m.ctrl = ctrl;
    m.alt = alt;
    m.num_lock = num;
    return m;
}

// Caps Lock and Shift cancel each other on letters, and Caps Lock leaves digits alone. Ctrl with a
// letter gives its place in the alphabet, so C gives 3, while Ctrl with the digit 1 keeps only the
// scan code. Num Lock changes just the low byte of keypad 8, from 0 to 0x38, the character '8'.
INSTANTIATE_TEST_SUITE_P(
    Keys, BiosKeys,
    ::testing::Values(KeyCase{"PlainLetter", 4, {}, 0x1E61},
                      KeyCase{"ShiftedLetter", 4, mods(true, false, false, false, false), 0x1E41},
                      KeyCase{"CapsLetter", 4, mods(false, true, false, false, false), 0x1E41},
                      KeyCase{"CapsAndShiftLetter", 4, mods(true, true, false, false, false), 0x1E61},
                      KeyCase{"CapsLeavesDigits", 30, mods(false, true, false, false, false), 0x0231},
                      KeyCase{"ShiftedDigit", 39, mods(true, false, false, false, false), 0x0B29},
                      KeyCase{"CtrlLetter", 6, mods(false, false, true, false, false), 0x2E03},
                      KeyCase{"CtrlDigitHasNoAscii", 30, mods(false, false, true, false, false), 0x0200},
                      KeyCase{"AltLetterHasNoAscii", 4, mods(false, false, false, true, false), 0x1E00},
                      KeyCase{"Space", 44, {}, 0x3920}, KeyCase{"Enter", 40, {}, 0x1C0D},
                      KeyCase{"ArrowHasNoAscii", 82, {}, 0x4800},
                      KeyCase{"KeypadWithoutNumLock", 96, {}, 0x4800},
                      KeyCase{"KeypadWithNumLock", 96, mods(false, false, false, false, true), 0x4838},
                      KeyCase{"KeypadPeriodWithNumLock", 99, mods(false, false, false, false, true), 0x532E},
                      KeyCase{"UnknownKey", 225, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
