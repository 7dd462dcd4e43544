// The one key table: a key's meaning in the user's layout and the modifiers
// held give the command, the same for every backend.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "commands/key_table.h"

namespace {

using commands::Command;
using platform::KeyModifiers;

// One key press and what it should give. The meaning is the character typed or the key's name,
// such as "F11", and an empty command means the key is left as an ordinary key.
struct KeyCase {
    const char* name;
    const char* meaning;
    // The rows below fill these by position, so their order matters: true, false, true is Ctrl
    // with Shift.
    bool ctrl, alt, shift;
    std::optional<Command> command;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, GivesTheCommandOfTheKeysMeaning) {
    const KeyCase& c = GetParam();
    KeyModifiers m;
    m.ctrl = c.ctrl;
    m.alt = c.alt;
    m.shift = c.shift;
    EXPECT_EQ(commands::command_for_key(c.meaning, m), c.command);
}

// Shift decides between undo and redo, not the letter's case: "Z" with Ctrl alone is what Caps
// Lock gives and still undoes. Ctrl and Alt together are how AltGr arrives, so that pair must
// leave the letter alone. "Shift" guards against matching on a first letter, which would take Ctrl
// with it for Ctrl+S and keep the picture.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{"CtrlZUndoes", "z", true, false, false, Command::Undo},
                      KeyCase{"CtrlShiftZRedoes", "Z", true, false, true, Command::Redo},
                      KeyCase{"CtrlYRedoes", "y", true, false, false, Command::Redo},
                      KeyCase{"CtrlSKeeps", "s", true, false, false, Command::Keep},
                      KeyCase{"CapitalLetterWithCapsLockIsTheSameKey", "Z", true, false, false, Command::Undo},
                      KeyCase{"ZWithoutCtrlIsAKey", "z", false, false, false, std::nullopt},
                      KeyCase{"AltGrZIsAKey", "z", true, true, false, std::nullopt},
                      KeyCase{"OtherCtrlShortcutsAreNone", "r", true, false, false, std::nullopt},
                      KeyCase{"F11SwitchesFullScreen", "F11", false, false, false, Command::ToggleFullScreen},
                      KeyCase{"CtrlF11Too", "F11", true, false, false, Command::ToggleFullScreen},
                      KeyCase{"AltF11IsNone", "F11", false, true, false, std::nullopt},
                      KeyCase{"AltEnterSwitchesFullScreen", "Enter", false, true, false, Command::ToggleFullScreen},
                      KeyCase{"EnterIsAKey", "Enter", false, false, false, std::nullopt},
                      KeyCase{"EscapeLeavesFullScreen", "Escape", false, false, false, Command::LeaveFullScreen},
                      KeyCase{"ANameIsNotItsFirstLetter", "Shift", true, false, false, std::nullopt},
                      KeyCase{"NothingIsNone", "", true, false, false, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
