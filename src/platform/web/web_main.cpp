// pembol in the browser: the colouring book on the web backend, started (and
// started afresh) by the page, in the folder of the bundled pictures. The page
// also hands its own pictures in here, to be checked and put into the folder.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GLOBALS.h"
#include "PEMBOL.h"
#include "platform/backend.h"
#include "platform/dosdir.h"
#include "platform/dosexit.h"
#include "platform/reset.h"
#include "picture_check.h"
#include "web_backend.h"
#include "web_js.h"
#include "web_keys.h"

namespace {

// Where the site's pictures are preloaded; the program's current folder.
constexpr const char* kFolder = "/pembol";
// The chooser lists the files that match this.
constexpr const char* kPictures = "*.sdf";

// The program ends here, by its exit path or by returning from its main: the
// page is told the code, and the program's stack is given up, so that nothing
// of it goes on running. A later start begins again from the top.
[[noreturn]] void end_on_page(int code) {
    std::fflush(stdout);
    pembol_js_ended(code);
    emscripten_unwind_to_js_event_loop();
}

std::string in_folder(const std::string& name) { return std::string(kFolder) + "/" + name; }

bool exists(const std::string& name) {
    struct stat info;
    return stat(in_folder(name).c_str(), &info) == 0;
}

// "cat.sdf" taken: "cat-2.sdf", then "cat-3.sdf", and so on.
std::string free_name(const std::string& name) {
    if (!exists(name)) return name;
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 2; n < 1000; ++n) {
        std::string candidate = base + "-" + std::to_string(n) + ext;
        if (!exists(candidate)) return candidate;
    }
    return std::string();
}

std::string g_answer;

}  // namespace

extern "C" {

// Starts the program from its power-on state: every program-wide variable,
// buffer, open stream and platform service as at the first start.
EMSCRIPTEN_KEEPALIVE void pembol_web_run() {
    if (chdir(kFolder) != 0) end_on_page(255);
    pembol_reset();
    platform::reset_all();
    platform::set_backend(platform::web_backend());
    set_exit_handler(end_on_page);
    end_on_page(pembol_main());
}

// The BIOS key code for a key of the page, or 0 for one the program never sees.
EMSCRIPTEN_KEEPALIVE int pembol_web_key(const char* code, unsigned modifiers) {
    return platform::web_bios_key(code, modifiers);
}

// Puts a picture of the user's into the folder, under its own name or, when
// that is taken, under a free one. The answer is "ok NAME" with the name it was
// stored under, or "refused REASON"; nothing already in the folder is touched.
EMSCRIPTEN_KEEPALIVE const char* pembol_web_add_picture(const char* name, const std::uint8_t* bytes, int size) {
    const std::string given = name != nullptr ? name : "";
    if (given.find('/') != std::string::npos || !dos_name_matches(given.c_str(), kPictures)) {
        g_answer = "refused its name is not one the chooser lists (a name ending in .sdf, not starting with a dot, at most " +
                   std::to_string(dos_max_name) + " characters)";
        return g_answer.c_str();
    }
    const std::string fault = size >= 0 ? platform::picture_fault(bytes, static_cast<std::size_t>(size)) : "no data";
    if (!fault.empty()) {
        g_answer = "refused it is not a picture: " + fault;
        return g_answer.c_str();
    }
    const std::string stored = free_name(given);
    if (stored.empty() || !dos_name_matches(stored.c_str(), kPictures)) {
        g_answer = "refused that name is taken, and no free name like it fits the chooser";
        return g_answer.c_str();
    }
    const std::string path = in_folder(stored);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool written = out != nullptr && std::fwrite(bytes, 1, static_cast<std::size_t>(size), out) == static_cast<std::size_t>(size);
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
        std::remove(path.c_str());
        g_answer = "refused it could not be written into the folder";
        return g_answer.c_str();
    }
    g_answer = "ok " + stored;
    return g_answer.c_str();
}

}  // extern "C"
