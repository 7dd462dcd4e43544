// The protocol object: every number the page needs, under a name.
#include "apps/web/protocol.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "backends/web/web_keys.h"
#include "commands/commands.h"
#include "scanning/scanning.h"
#include "dos/backend.h"
#include "dos/frame.h"
#include "dos/pc_keys.h"
#include "files/free_name.h"

namespace platform {

using commands::Command;
using commands::command_count;
using commands::command_name;
using scanning::ScanPhase;
using scanning::ScanSpeed;

namespace {

using Entries = std::initializer_list<std::pair<std::string_view, int>>;

// Builds one JSON object of names and integers, so the page can take its numbers from the same
// enums and constants as the C++ code. This helper appends one named member, such as
// "mouseButtons":{"left":1,"right":2}, and web_protocol_json strings these together in a fixed
// order. No comma is written around a member, so the caller puts one between two calls. Names go
// in without escaping and must hold no quotes, backslashes or control characters.
void add_object(std::string& out, std::string_view name, Entries entries) {
    out += '"';
    out += name;
    out += "\":{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += key;
        out += "\":";
        out += std::to_string(value);
    }
    out += '}';
}

// The entries hold int, so an event kind passes as its enumerator's value; reordering the enum
// changes the JSON with it.
int kind(InputEvent::Kind k) { return static_cast<int>(k); }

}  // namespace

std::string web_protocol_json() {
    std::string out = "{";
    // The kinds are listed by hand, so a new one reaches the page only when a line is added here.
    add_object(out, "kinds",
               {{"motion", kind(InputEvent::Kind::Motion)},
                {"buttons", kind(InputEvent::Kind::Buttons)},
                {"key", kind(InputEvent::Kind::Key)},
                {"quit", kind(InputEvent::Kind::Quit)},
                {"expose", kind(InputEvent::Kind::Expose)},
                {"command", kind(InputEvent::Kind::Command)},
                {"keyRelease", kind(InputEvent::Kind::KeyRelease)}});
    out += ",\"commands\":{";
    // The commands come from their own table instead, so a new one appears by itself. The cast
    // needs the Command values to run from 0 without gaps, as the index is both the key to the
    // name and the number written.
    for (std::size_t i = 0; i < command_count(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += command_name(static_cast<Command>(i));
        out += "\":";
        out += std::to_string(i);
    }
    // Closes the commands object and also writes the comma that add_object leaves to its caller.
    out += "},";
    add_object(out, "status",
               {{"undo", kStatusUndo}, {"redo", kStatusRedo}, {"keep", kStatusKeep}, {"clickWait", kStatusClickWait},
                {"colouringWaiting", kStatusColouringWaiting}});
    out += ',';
    add_object(out, "modifiers",
               {{"shift", kWebShift}, {"ctrl", kWebCtrl}, {"alt", kWebAlt}, {"capsLock", kWebCapsLock},
                {"numLock", kWebNumLock}});
    out += ',';
    // A tap at a key wait is the space bar.
    add_object(out, "keys", {{"space", bios_key(0x2C, KeyModifiers{})}});
    out += ',';
    add_object(out, "inputs", {{"mouse", kInputMouse}, {"keyboard", kInputKeyboard}, {"scan", kInputScan}});
    out += ',';
    add_object(out, "speeds",
               {{"slow", static_cast<int>(ScanSpeed::Slow)},
                {"medium", static_cast<int>(ScanSpeed::Medium)},
                {"fast", static_cast<int>(ScanSpeed::Fast)}});
    out += ',';
    add_object(out, "scanPhases",
               {{"across", static_cast<int>(ScanPhase::Across)},
                {"upDown", static_cast<int>(ScanPhase::UpDown)},
                {"onPoint", static_cast<int>(ScanPhase::OnPoint)}});
    out += ',';
    add_object(out, "screen", {{"width", kScreenWidth}, {"height", kScreenHeight}});
    out += ',';
    // The driver's button bits of InputEvent::buttons.
    add_object(out, "mouseButtons", {{"left", 1 << 0}, {"right", 1 << 1}});
    out += ',';
    // The longest name a user's picture gets in the chooser, ".sdf" included.
    add_object(out, "pictureNames", {{"longest", static_cast<int>(files::kPictureNaming.longest)}});
    // Command numbers start at 0, so -1 can't be mistaken for one. This last member also closes
    // the outer object, so new members belong before it.
    out += ",\"noCommand\":-1}";
    return out;
}

}  // namespace platform
