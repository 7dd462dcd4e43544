// The command path: each command with when it may run and what it does.
#include "book/command_path.h"

#include <iterator>
#include <new>

#include "classroom/lock.h"
#include "colourings/colouring_store.h"
#include "colourings/history.h"
#include "commands/commands.h"
#include "dos/frame.h"
#include "dos/input.h"
#include "format/palette.h"
#include "keeping/keep.h"
#include "keeping/print.h"
#include "language/words.h"

namespace book {

using colourings::colouring_store;
using colourings::history;
using commands::Command;
using commands::command_from_id;
using keeping::keep_picture;
using keeping::print_picture;
using platform::Backend;
using platform::InputEvent;
using platform::at_click_wait;
using platform::backend;
using platform::frame;
using platform::frame_for_writing;
using platform::graphics_on;

namespace {
// Undo and redo write the picture rows back; the frame as it is now is the
// history's latest state first.
bool undo_or_redo(bool undo) {
    try {
        history().at_click_wait(frame());
    } catch (const std::bad_alloc&) {
        // The change since the last step is not kept: it cannot be taken back.
        colouring_store().report_failure(_("there is not enough memory"));
        return true;
    }
    std::uint8_t* rows = frame_for_writing();
    if (undo) history().undo(rows);
    else history().redo(rows);
    colouring_store().keep_up();
    return true;
}

bool keep() {
    // The chooser's screen is no picture to keep.
    if (history().on_colouring_screen()) keep_picture(frame(), sdfformat::kPalette.data());
    return true;
}

bool print() {
    // Like keeping: the chooser's screen is no picture to print.
    if (history().on_colouring_screen()) print_picture(frame());
    return true;
}

// Under the classroom lock the display stays in full screen: the keys are
// taken, and do nothing.
bool toggle_full_screen() {
    if (classroom::classroom_locked()) return true;
    if (Backend* b = backend()) b->toggle_full_screen();
    return true;
}

bool leave_full_screen() {
    if (classroom::classroom_locked()) return true;
    Backend* b = backend();
    if (b == nullptr || !b->full_screen()) return false;
    b->leave_full_screen();
    return true;
}

struct CommandRow {
    Command command;
    bool click_wait_only;  // taken only while the program waits for a click
    bool repeats;          // a held key carries it out again and again
    bool (*carry_out)();   // false: not taken after all, the key goes on
};

constexpr CommandRow kCommands[] = {
    {Command::Undo, true, true, [] { return undo_or_redo(true); }},
    {Command::Redo, true, true, [] { return undo_or_redo(false); }},
    {Command::Keep, true, false, keep},
    {Command::ToggleFullScreen, false, false, toggle_full_screen},
    {Command::LeaveFullScreen, true, false, leave_full_screen},
    {Command::Print, true, false, print},
    // Without the lock its key is only a key.
    {Command::EndBook, false, false,
     [] {
         if (!classroom::classroom_locked()) return false;
         classroom::end_locked_book();
         return true;
     }},
    {Command::LockClassroom, false, false,
     [] {
         classroom::lock_classroom();
         return true;
     }},
    {Command::UnlockClassroom, false, false,
     [] {
         classroom::unlock_classroom();
         return true;
     }},
};

constexpr bool rows_in_enum_order() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
    return true;
}
static_assert(rows_in_enum_order() && std::size(kCommands) == static_cast<std::size_t>(Command::UnlockClassroom) + 1,
              "kCommands has one row for each Command, in the enum's order");

}  // namespace

bool take_command(const InputEvent& event) {
    const std::optional<Command> command = command_from_id(event.command);
    if (!command) return false;
    const CommandRow& row = kCommands[static_cast<std::size_t>(*command)];
    if (row.click_wait_only && !(at_click_wait() && graphics_on())) return false;
    if (event.repeat && !row.repeats) return true;
    return row.carry_out();
}

}  // namespace book
