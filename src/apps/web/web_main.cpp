// pembol in the browser: the colouring book on the web backend, started (and
// started afresh) by the page, in the folder of the bundled pictures. The page
// also hands its own pictures in here, to be checked and put into the folder.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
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
#include "colourings/colouring_record.h"
#include "colourings/colouring_store.h"
#include "colourings/history.h"
#include "keeping/print.h"
#include "scanning/scanning.h"
#include "files/free_name.h"
#include "files/small_file.h"
#include "format/fault.h"
#include "format/palette.h"
#include "format/picture.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/frame.h"
#include "dos/hooks.h"
#include "dos/input.h"
#include "dos/reset.h"
#include "program/GLOBALS.h"
#include "language/words.h"


namespace {

// Where the site's pictures are preloaded; the program's current folder.
constexpr const char* kFolder = "/pembol";

std::string g_answer;

// The picture the program opens first at each start.
constexpr const char* kStartPicture = "default.sdf";
// The picture the next start opens in its place (empty: the start picture).
std::string g_first_picture;

// The bytes of the picture file `name` in the folder, when it is a
// well-formed picture; nothing otherwise.
std::optional<std::vector<std::uint8_t>> picture_file(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::string error;
    int error_number = 0;
    if (!files::read_small_file(std::string(kFolder) + "/" + name, 1u << 20, bytes, error, error_number))
        return std::nullopt;
    if (!platform::picture_fault(bytes.data(), bytes.size()).empty()) return std::nullopt;
    return bytes;
}

// `text` as a JSON string.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A kept colouring's picture as the page shows it small: the picture rows at
// the picture's own size (every second pixel of every second row), RGBA.
constexpr int kViewWidth = platform::kScreenWidth / 2;
constexpr int kViewHeight = platform::kPictureRows / 2;
std::vector<std::uint32_t> g_view(static_cast<std::size_t>(kViewWidth) * kViewHeight);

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
    where = language::format(_("a download: %s"), name.c_str());
    return true;
}

// A file the program could not open is named on the status line, with what
// to do: the program itself then says so on its screen and waits for a key.
void tell_open_failure(const char* name, int error_number) {
    const std::string why = error_number == ENOENT ? _("it is not there") : std::strerror(error_number);
    const std::string text = language::format(_("%s could not be opened: %s. Press a key or tap the screen to go on."),
                                              name, why.c_str());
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

// The site's pictures but the first screen's arrive after the first frame
// (the page's loader puts them into the folder): the page says whether they
// are all in, and wakes the program once they are (or have failed to come).
extern "C" int pembol_js_folder_whole();
extern "C" void pembol_js_folder_wait();

void wait_for_the_whole_folder() {
    if (pembol_js_folder_whole() == 0) pembol_js_folder_wait();
}

}  // namespace

extern "C" {

// Starts the program from its power-on state: every program-wide variable,
// buffer, open stream and platform service as at the first start.
EMSCRIPTEN_KEEPALIVE void pembol_web_run() {
    static const bool folder_waits = [] {
        platform::device_hooks().folder_wanted.subscribe(wait_for_the_whole_folder);
        return true;
    }();
    (void)folder_waits;
    if (chdir(kFolder) != 0) end_on_the_page(255);
    pembol_reset();
    platform::reset_all();
    // Started on another picture: the program's start picture stands for it
    // until the program opens a file of another name (its chooser).
    if (!g_first_picture.empty() && g_first_picture != kStartPicture && picture_file(g_first_picture))
        platform::open_instead(kStartPicture, g_first_picture.c_str());
    g_first_picture.clear();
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

// The next start opens the picture `name` of the folder where it would open
// its start picture, so that a kept colouring of it can come back at once.
// 1 when that picture is in the folder and well formed; 0 (and the start
// picture as ever) when it is not.
EMSCRIPTEN_KEEPALIVE int pembol_web_start_on(const char* name) {
    g_first_picture = name != nullptr && picture_file(name) ? name : "";
    return g_first_picture.empty() ? 0 : 1;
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
// them: "not-picture DETAILS" for a file that is no picture file at all (its
// header could not be a picture's), "damaged DETAILS" for a picture file whose
// picture is damaged. The page asks before it gives the picture a name of its
// own, and says the first word plainly, the details for whoever wants them.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_picture_fault(const std::uint8_t* bytes, int size) {
    const std::vector<std::uint8_t> file(bytes, bytes + (size > 0 ? size : 0));
    const sdfformat::Layout layout = sdfformat::examine(file);
    if (layout.fault.empty()) {
        g_answer.clear();
    } else {
        g_answer = sdfformat::picture_header(layout) ? "damaged " : "not-picture ";
        g_answer += sdfformat::fault_in_words(file, layout);
    }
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

// What the page shows of a kept colouring (a record as the page keeps it), as
// a JSON object: "ok" false for bytes that are no record this program reads;
// else "name" (its picture's file), "title" (its picture's title, where the
// picture is in the folder, else the file's name), "here" (that very picture
// is in the folder, so the colouring can be opened) and "pixels", where the
// picture with its colouring is in the program's memory, "width" x "height"
// RGBA pixels, until the next call.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_colouring_view(const std::uint8_t* bytes, int size) {
    using platform::kScreenWidth;
    const colourings::RecordRead read = colourings::read_record(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!read.record) {
        g_answer = "{\"ok\":false}";
        return g_answer.c_str();
    }
    const colourings::ColouringRecord& record = *read.record;
    const std::optional<std::vector<std::uint8_t>> picture = picture_file(record.picture.name);
    const bool here = picture && colourings::identify_picture(record.picture.name, picture->data(), picture->size()) == record.picture;
    std::string title = record.picture.name;
    if (here) title = keeping::picture_title(std::string(kFolder) + "/" + record.picture.name);
    else if (title.size() > 4 && title.compare(title.size() - 4, 4, ".sdf") == 0) title.resize(title.size() - 4);
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x) {
            const sdfformat::Rgb c = sdfformat::kPalette[record.rows[std::size_t(2 * y) * kScreenWidth + 2 * x] & 0x0F];
            g_view[std::size_t(y) * kViewWidth + x] =
                0xFF000000u | std::uint32_t{c.b} << 16 | std::uint32_t{c.g} << 8 | c.r;
        }
    }
    g_answer = "{\"ok\":true,\"name\":" + json_string(record.picture.name) + ",\"title\":" + json_string(title) +
               ",\"here\":" + (here ? "true" : "false") +
               ",\"pixels\":" + std::to_string(reinterpret_cast<std::uintptr_t>(g_view.data())) +
               ",\"width\":" + std::to_string(kViewWidth) + ",\"height\":" + std::to_string(kViewHeight) + "}";
    return g_answer.c_str();
}

// The page has removed one kept colouring (its record's key) from the
// browser's storage: it is not brought back from now on.
EMSCRIPTEN_KEEPALIVE void pembol_web_forget_colouring(const char* key) {
    if (key != nullptr) browser_colourings().forget(key);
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
