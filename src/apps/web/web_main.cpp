// pembol in the browser: the colouring book on the web backend, started (and
// started afresh) by the page, in the folder of the bundled pictures. The page
// also hands its own pictures in here, to be checked and put into the folder.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/web/browser_storage.h"
#include "apps/web/picture_check.h"
#include "apps/web/picture_folder.h"
#include "apps/web/protocol.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_js.h"
#include "backends/web/web_keys.h"
#include "book/start.h"
#include "colourings/history.h"
#include "keeping/print.h"
#include "scanning/scanning.h"
#include "files/free_name.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/frame.h"
#include "dos/input.h"
#include "dos/reset.h"
#include "program/GLOBALS.h"


namespace {

// Where the site's pictures are preloaded; the program's current folder.
constexpr const char* kFolder = "/pembol";

std::string g_answer;

// The colourings kept in this browser, for every run of the page.
platform::BrowserStorage& browser_colourings() {
    static platform::BrowserStorage storage;
    return storage;
}

// How the page's user clicks (WebInput) and the scanning speed, for the next start.
int g_input = platform::kInputMouse;
scanning::ScanSpeed g_scan_speed = scanning::ScanSpeed::Medium;

// A kept picture is offered as a download: a page cannot write into a folder.
bool keep_as_download(const std::string& name, const std::vector<std::uint8_t>& png, std::string& where) {
    if (png.empty()) return false;
    pembol_js_download(name.c_str(), png.data(), static_cast<int>(png.size()));
    where = "a download: " + name;
    return true;
}

// A file the program could not open is named on the status line; the
// program itself then says so on its screen and waits for a key.
void tell_open_failure(const char* name, int error_number) {
    const std::string text = std::string(name) + " could not be opened: " + std::strerror(error_number);
    pembol_js_notice(text.c_str());
}

// The page is told the code, and the program's stack is given up, so that
// nothing of it goes on running. A later start begins again from the top.
[[noreturn]] void end_on_the_page(int code) {
    std::fflush(stdout);
    pembol_js_ended(code);
    emscripten_unwind_to_js_event_loop();
}

book::Input input_of(int input) {
    if (input == platform::kInputKeyboard) return book::Input::Keyboard;
    if (input == platform::kInputScan) return book::Input::Scan;
    return book::Input::Mouse;
}

}  // namespace

extern "C" {

// Starts the program from its power-on state: every program-wide variable,
// buffer, open stream and platform service as at the first start.
EMSCRIPTEN_KEEPALIVE void pembol_web_run() {
    if (chdir(kFolder) != 0) end_on_the_page(255);
    pembol_reset();
    platform::reset_all();
    book::App app;
    app.backend = platform::web_backend();
    app.storage = &browser_colourings();
    app.input = input_of(g_input);
    app.scan_speed = g_scan_speed;
    // The program ends on the page (its exit path or a return from its main),
    // and a file it could not open is named there.
    book::Host host;
    host.keep = keep_as_download;
    host.open_failure = tell_open_failure;
    host.end = end_on_the_page;
    dos_exit(book::run_book(app, host));
}

// How a click is made from the next start on: the protocol's inputs (mouse,
// keyboard, scan) and, for scanning, its speeds. Unknown values are refused
// (0) and change nothing.
EMSCRIPTEN_KEEPALIVE int pembol_web_set_input(int input, int speed) {
    if (input != platform::kInputMouse && input != platform::kInputKeyboard && input != platform::kInputScan) return 0;
    if (speed < 0 || speed > static_cast<int>(scanning::ScanSpeed::Fast)) return 0;
    g_input = input;
    g_scan_speed = static_cast<scanning::ScanSpeed>(speed);
    return 1;
}

// Where scanning is (the protocol's scanPhases), or -1 when it is off: the
// page draws the sweeping line by it.
EMSCRIPTEN_KEEPALIVE int pembol_web_scan_phase() {
    return scanning::scanning_on() ? static_cast<int>(scanning::scan_phase()) : -1;
}

// The BIOS key code for a key of the page (KeyboardEvent.code), or 0 for one
// the program never sees.
EMSCRIPTEN_KEEPALIVE int pembol_web_key(const char* code, unsigned modifiers) {
    return platform::web_bios_key(code, modifiers);
}

// The command a key of the page gives by its meaning (KeyboardEvent.key), or
// the protocol's noCommand.
EMSCRIPTEN_KEEPALIVE int pembol_web_key_command(const char* key, unsigned modifiers) {
    return platform::web_key_command(key, modifiers);
}

// Puts a picture of the user's into the folder, under its own name or, when
// that is taken, under a free one. The answer is "ok NAME" with the name it was
// stored under, or "refused REASON"; nothing already in the folder is touched.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_add_picture(const char* name, const std::uint8_t* bytes, int size) {
    const platform::AddedPicture added =
        platform::add_picture(kFolder, name != nullptr ? name : "", bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    g_answer = added.ok ? "ok " + added.name : "refused " + added.reason;
    return g_answer.c_str();
}

// The name a picture of the user's gets in the chooser: `wanted` is the name
// its file came with (UTF-8, "Kätzchen mit Wolle.sdf"), `taken` the names
// already taken, one a line. The answer is the name ("katzchen.sdf",
// "katzch-2.sdf" when that is taken; files/free_name.h has the rule), or ""
// when no name can be made (no ".sdf" name, every name taken): the page then
// refuses the file.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_free_name(const char* wanted, const char* taken) {
    std::set<std::string> used;
    for (std::string_view rest = taken != nullptr ? taken : ""; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string name(rest.substr(0, end));
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        used.insert(std::move(name));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    g_answer = files::free_picture_name(wanted != nullptr ? wanted : "",
                                           [&](const std::string& name) { return used.count(name) > 0; });
    return g_answer.c_str();
}

// Empty when the bytes make a well-formed picture, else what is wrong with
// them: the page asks before it gives the picture a name of its own.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_picture_fault(const std::uint8_t* bytes, int size) {
    g_answer = platform::picture_fault(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    return g_answer.c_str();
}

// The picture file the program opened last (the one being coloured, or the
// chooser's preview): the page leaves it in the folder while it is in use.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_open_picture() {
    const char* name = platform::last_opened_file();
    return name != nullptr ? name : "";
}

// What the page can do now (the WebStatus bits): take back, put back and keep
// only while the program waits for a click on the colouring screen.
EMSCRIPTEN_KEEPALIVE int pembol_web_status() {
    using namespace platform;
    if (!at_click_wait() || !graphics_on()) return 0;
    const colourings::History& history = colourings::history();
    if (!history.on_colouring_screen()) return kStatusClickWait;
    return (history.undo_steps() > 0 ? kStatusUndo : 0) | (history.redo_steps() > 0 ? kStatusRedo : 0) |
           (history.colouring_waiting() ? kStatusColouringWaiting : 0) | kStatusKeep | kStatusClickWait;
}

// The title of the picture shown, for the printed sheet (print.js): its
// header's description, else its file's name.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_picture_title() {
    g_answer = keeping::picture_title(platform::last_opened_file());
    return g_answer.c_str();
}

// A colouring the page read from the browser's storage, under its key, before
// the program starts.
EMSCRIPTEN_KEEPALIVE void pembol_web_add_colouring(const char* key, const std::uint8_t* bytes, int size) {
    if (key == nullptr || bytes == nullptr || size <= 0) return;
    browser_colourings().add(key, bytes, static_cast<std::size_t>(size));
}

// The page has cleared the browser's colourings: none is brought back from now
// on. How many the program held.
EMSCRIPTEN_KEEPALIVE int pembol_web_forget_colourings() { return static_cast<int>(browser_colourings().forget()); }

// The protocol's numbers, as a JSON object (see protocol.h).
EMSCRIPTEN_KEEPALIVE const char* pembol_web_protocol() {
    static const std::string protocol = platform::web_protocol_json();
    return protocol.c_str();
}

}  // extern "C"
