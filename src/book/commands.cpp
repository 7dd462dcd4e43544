// The command keys: undo and redo through the history, keeping the picture as
// a PNG, and leaving full screen; the input pump hands them over only at a
// click wait with graphics on.
#include "book/commands.h"

#include "book/history.h"
#include "book/keep.h"
#include "dos/frame.h"
#include "format/palette.h"

namespace platform {

void take_command(const InputEvent& event) {
    Backend* b = backend();
    switch (event.command) {
        case Command::Undo:
        case Command::Redo: {
            // The frame as it is now is the history's latest state.
            history().at_click_wait(frame());
            std::uint8_t* rows = frame_for_writing();
            if (event.command == Command::Undo) history().undo(rows);
            else history().redo(rows);
            break;
        }
        case Command::Keep:
            // The chooser's screen is no picture to keep.
            if (history().on_colouring_screen()) keep_picture(frame(), sdfformat::kPalette.data());
            break;
        case Command::LeaveFullScreen:
            if (b != nullptr) b->leave_full_screen();
            break;
    }
}

}  // namespace platform
