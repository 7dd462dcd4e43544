// The command keys: undo and redo through the history, keeping the picture as
// a PNG, and leaving full screen; all of them only at a click wait.
#include "commands.h"

#include "history.h"
#include "input.h"
#include "keep.h"
#include "keyboard.h"
#include "../format/palette.h"
#include "../graphics/frame.h"

namespace platform {

namespace {
bool g_click_wait = false;
}

ClickWait::ClickWait() : outer_(!g_click_wait) {
    // What the last click changed is shown first, the history's bookkeeping after it.
    if (outer_ && graphics_on()) input_show();
    if (outer_ && graphics_on()) history().at_click_wait(frame());
    g_click_wait = true;
}

ClickWait::~ClickWait() {
    if (outer_) g_click_wait = false;
}

bool at_click_wait() { return g_click_wait; }

void take_command(const InputEvent& event) {
    if (!g_click_wait || !graphics_on()) {
        keyboard_push(event.scancode);
        return;
    }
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
