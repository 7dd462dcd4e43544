// The book's commands: every command (undo, redo, keep, full screen and those
// to come) arrives as an InputEvent of kind Command, from a key of the key
// table (commands/key_table.h) or a button of the page, and is carried out by
// the command path (book/command_path.h), which the device calls through its
// hooks. What a backend needs of them is here: their numbers and names.
//
// To add a command: a value here, its name in commands.cpp, a row in the
// command path with what it does, and the keys that give it in the key table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/backend.h"

namespace commands {

enum class Command : platform::CommandId {
    Undo,              // take back the last change of the picture
    Redo,              // put it back
    Keep,              // save the coloured picture as a PNG
    ToggleFullScreen,  // into full screen and out again
    LeaveFullScreen,   // out of full screen, when the display is in it
    Print,             // print the picture as shown (offered where the app has a printer)
};

// A command's name, as the page is told it ("undo", "toggle_full_screen").
std::string_view command_name(Command command);
// True when this platform has the command (printing only where the app puts
// a printer in): a key of a command not offered is no command key.
bool command_offered(Command command);
void offer_command(Command command, bool offered);
// Every command, in the order of the enum.
std::size_t command_count();
// The command with this number, or nothing for a number that names none.
std::optional<Command> command_from_id(int id);

}  // namespace commands
