// The one key table: which key, by its meaning in the user's layout and the
// modifiers held, gives which command, for every backend. A backend names the
// key the way a browser's KeyboardEvent.key does: the character it types for
// a character key ("z", "Z", "y"), else the key's name ("F11", "Enter",
// "Escape"). So Ctrl+Z is undo on a German keyboard too, where that key sits
// where a US keyboard has Y.
#pragma once

#include <optional>
#include <string_view>

#include "commands/commands.h"
#include "dos/pc_keys.h"

namespace commands {

// The command a key press gives, or nothing (also for a command this platform
// does not offer: in the browser Ctrl+P stays the browser's).
std::optional<Command> command_for_key(std::string_view meaning, const platform::KeyModifiers& modifiers);

}  // namespace commands
