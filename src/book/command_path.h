// The one command path: a command event (commands/commands.h) carried out
// by the rooms that do it (the history, keeping, printing, the display).
#pragma once

#include "dos/backend.h"

namespace book {

// The event's command carried out, true when it was taken. A command that
// only works at a click wait (the picture's commands, leaving full screen) is
// not taken at any other wait, nor is leaving full screen when the display is
// not in it: its key then goes to the keyboard like any other. A held key
// repeats the picture's undo and redo; keep and the full-screen commands are
// taken once, their repeats dropped.
bool take_command(const platform::InputEvent& event);

}  // namespace book
