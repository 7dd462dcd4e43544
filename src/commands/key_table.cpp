// The key table's rows; the first row that matches a key press gives its command.
#include "commands/key_table.h"

namespace commands {

using platform::KeyModifiers;

namespace {

// What a row asks of a modifier key.
enum class Held : std::uint8_t { Any, No, Yes };

struct KeyRow {
    std::string_view meaning;  // letters match either case
    Held ctrl, alt, shift;
    Command command;
};

// The two "z" rows must both say what they ask of Shift: with Any in the first, Ctrl+Shift+Z would
// stop there and give Undo, never Redo.
constexpr KeyRow kKeys[] = {
    {"z", Held::Yes, Held::No, Held::No, Command::Undo},
    {"z", Held::Yes, Held::No, Held::Yes, Command::Redo},
    {"y", Held::Yes, Held::No, Held::Any, Command::Redo},
    {"s", Held::Yes, Held::No, Held::Any, Command::Keep},
    {"p", Held::Yes, Held::No, Held::Any, Command::Print},
    {"F11", Held::Any, Held::No, Held::Any, Command::ToggleFullScreen},
    {"Enter", Held::Any, Held::Yes, Held::Any, Command::ToggleFullScreen},
    {"Escape", Held::Any, Held::Any, Held::Any, Command::LeaveFullScreen},
};

// Any passes either state; otherwise the two sides must agree, so No with the key up compares
// false == false and holds.
bool holds(Held wanted, bool held) { return wanted == Held::Any || (wanted == Held::Yes) == held; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Shift turns "z" into "Z", so single characters compare without case, in ASCII only; longer names
// must match exactly, so "enter" finds no row.
bool same_meaning(std::string_view row, std::string_view key) {
    if (row.size() == 1 && key.size() == 1) return lower(row[0]) == lower(key[0]);
    return row == key;
}

}  // namespace

std::optional<Command> command_for_key(std::string_view meaning, const KeyModifiers& modifiers) {
    for (const KeyRow& row : kKeys) {
        // The first matching row ends the search even when its command is not offered: Ctrl+P then
        // gives nothing, and later rows are not tried.
        if (same_meaning(row.meaning, meaning) && holds(row.ctrl, modifiers.ctrl) && holds(row.alt, modifiers.alt) &&
            holds(row.shift, modifiers.shift))
            return command_offered(row.command) ? std::optional<Command>(row.command) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace commands
