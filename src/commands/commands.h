// The one command path: every command of the book (undo, redo, keep, full
// screen and those to come) arrives as an InputEvent of kind Command, from a
// key of the key table (commands/key_table.h) or a button of the page, and is
// carried out by take_command, which the device calls through its hooks.
//
// To add a command: a value here, a row in kCommands (commands.cpp) with what
// it does, and the keys that give it in the key table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/backend.h"

namespace platform {

enum class Command : CommandId {
    Undo,              // take back the last change of the picture
    Redo,              // put it back
    Keep,              // save the coloured picture as a PNG
    ToggleFullScreen,  // into full screen and out again
    LeaveFullScreen,   // out of full screen, when the display is in it
    Print,             // print the picture as shown (where a printer is put in, keeping/print.h)
};

// A command's name, as the page is told it ("undo", "toggle_full_screen").
std::string_view command_name(Command command);
// True when this platform has the command (printing only where a printer is
// put in): a key of a command not offered is no command key.
bool command_offered(Command command);
// Every command, in the order of the enum.
std::size_t command_count();
// The command with this number, or nothing for a number that names none.
std::optional<Command> command_from_id(int id);

// The event's command carried out, true when it was taken. A command that
// only works at a click wait (the picture's commands, leaving full screen) is
// not taken at any other wait, nor is leaving full screen when the display is
// not in it: its key then goes to the keyboard like any other. A held key
// repeats the picture's undo and redo; keep and the full-screen commands are
// taken once, their repeats dropped.
bool take_command(const InputEvent& event);

}  // namespace platform
