// pembol in the browser: the colouring book on the web backend, started (and
// started afresh) by the page, in the folder of the bundled pictures. The page
// also hands its own pictures in here, to be checked and put into the folder.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "program/GLOBALS.h"
#include "program/PEMBOL.h"
#include "format/palette.h"
#include "dos/frame.h"
#include "dos/backend.h"
#include "book/commands.h"
#include "dos/input.h"
#include "dos/dosfile.h"
#include "book/history.h"
#include "book/keep.h"
#include "dos/dosexit.h"
#include "book/png_writer.h"
#include "book/features.h"
#include "dos/reset.h"
#include "apps/web/picture_folder.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_js.h"
#include "backends/web/web_keys.h"

namespace {

// Where the site's pictures are preloaded; the program's current folder.
constexpr const char* kFolder = "/pembol";

std::string g_answer;

}  // namespace

extern "C" {

// Starts the program from its power-on state: every program-wide variable,
// buffer, open stream and platform service as at the first start.
EMSCRIPTEN_KEEPALIVE void pembol_web_run() {
    // The web backend ends the program (its exit path or a return from its
    // main) on the page, and names a file it could not open there.
    platform::set_backend(platform::web_backend());
    if (chdir(kFolder) != 0) dos_exit(255);
    pembol_reset();
    platform::reset_all();
    platform::attach_features();
    dos_exit(pembol_main());
}

// The BIOS key code for a key of the page, or 0 for one the program never sees.
EMSCRIPTEN_KEEPALIVE int pembol_web_key(const char* code, unsigned modifiers) {
    return platform::web_bios_key(code, modifiers);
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

// What the page can do now: bit 0 take back, bit 1 put back, bit 2 keep (all
// three only while the program waits for a click on the colouring screen);
// bit 3 is set while the program waits for a click at all.
EMSCRIPTEN_KEEPALIVE int pembol_web_history() {
    if (!platform::at_click_wait() || !platform::graphics_on()) return 0;
    if (!platform::history().on_colouring_screen()) return 8;
    return (platform::history().undo_steps() > 0 ? 1 : 0) | (platform::history().redo_steps() > 0 ? 2 : 0) | 4 | 8;
}

// Keeps the coloured picture: the picture rows as shown, the PNG the desktop
// writes, offered as a download (the page cannot write into a folder).
// Returns 1 when it was offered.
EMSCRIPTEN_KEEPALIVE int pembol_web_keep() {
    if ((pembol_web_history() & 4) == 0) return 0;
    const std::vector<std::uint8_t> png = platform::png_indexed(platform::frame(), platform::kScreenWidth,
                                                                platform::kPictureRows, platform::kScreenWidth,
                                                                sdfformat::kPalette.data(), 16);
    if (png.empty()) return 0;
    const std::string name = platform::kept_file_name(platform::last_opened_file(), std::time(nullptr));
    pembol_js_download(name.c_str(), png.data(), static_cast<int>(png.size()));
    return 1;
}

}  // extern "C"
