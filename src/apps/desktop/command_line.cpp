// The launcher's command line: one optional folder, --help, --version,
// --forget, the classroom lock (--kiosk), and the ways of clicking without a
// mouse (--keyboard, --scan).
#include "apps/desktop/command_line.h"

#include "scanning/scanning.h"
#include "language/words.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace launcher {

namespace {
const char* usage_line() { return _("Usage: pembol [--kiosk] [--keyboard | --scan[=SPEED]] [FOLDER]"); }

Start fail(const std::string& message) {
    Start start;
    start.action = Start::Action::Fail;
    start.message = message;
    return start;
}
}  // namespace

Start read_arguments(const std::vector<std::string>& args) {
    std::vector<std::string> folders;
    bool options_over = false;
    Start::Input input = Start::Input::Mouse;
    std::string scan_speed = "medium";
    bool kiosk = false;
    for (const std::string& arg : args) {
        if (!options_over && arg == "--") {
            options_over = true;
        } else if (!options_over && (arg == "--help" || arg == "-h")) {
            return Start{Start::Action::Help, {}, {}};
        } else if (!options_over && arg == "--version") {
            return Start{Start::Action::Version, {}, {}};
        } else if (!options_over && arg == "--forget") {
            return Start{Start::Action::Forget, {}, {}};
        } else if (!options_over && arg == "--kiosk") {
            kiosk = true;
        } else if (!options_over && arg == "--keyboard") {
            if (input == Start::Input::Mouse) input = Start::Input::Keyboard;
        } else if (!options_over && (arg == "--scan" || arg.rfind("--scan=", 0) == 0)) {
            input = Start::Input::Scan;
            if (arg.size() > 6) scan_speed = arg.substr(7);
            if (!scanning::scan_speed_named(scan_speed))
                return fail(language::format(_("pembol: unknown scanning speed \"%s\" (slow, medium or fast)\n"),
                                             scan_speed.c_str()));
        } else if (!options_over && arg.size() > 1 && arg[0] == '-') {
            return fail(language::format(_("pembol: unknown option %s (pembol --help lists the options)\n"), arg.c_str()));
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() > 1)
        return fail(language::format(_("pembol: one folder at most, not %zu\n"), folders.size()) + usage_line() + "\n");
    Start start;
    start.input = input;
    start.scan_speed = scan_speed;
    start.kiosk = kiosk;
    if (folders.empty()) return start;
    const std::string& folder = folders[0];
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0) {
        const int error_number = folder.empty() ? ENOENT : errno;
        return fail("pembol: " + (folder.empty() ? std::string("\"\"") : folder) + ": " +
                    (error_number == ENOENT ? std::string(_("no such folder")) : std::strerror(error_number)) + "\n");
    }
    if (!S_ISDIR(st.st_mode)) return fail("pembol: " + folder + ": " + _("not a folder") + "\n");
    start.folder = folder;
    return start;
}

std::string usage_text(const std::string& pictures, const std::string& colourings) {
    // Each paragraph is one message, so that a translation keeps its lines
    // within 80 columns and its own order of words.
    return std::string(usage_line()) + "\n" +
           _("A colouring book for children: pick a colour from the bar, click into the\n"
             "picture, and the region inside the black lines fills with it.\n") +
           "\n" +
           _("FOLDER is the folder of pictures to colour (default.sdf is the first page,\n"
             "menu1.mnu the chooser's artwork, every *.sdf is in the chooser); without it,\n"
             "pembol runs in the current folder.\n") +
           "\n" +
           _("Keys on the colouring screen:\n"
             "  Ctrl+Z                take back the last fill or wipe\n"
             "  Ctrl+Y, Ctrl+Shift+Z  put it back\n"
             "  Ctrl+S                keep the picture as a PNG in your pictures folder,\n"
             "                        under pembol/\n"
             "  Ctrl+P                print the picture (as shown, on one landscape sheet)\n"
             "                        on the default printer; without a printer it is\n"
             "                        saved as a PDF beside the kept pictures\n"
             "  F11, Alt+Enter        full screen on and off; Esc leaves full screen\n") +
           "\n" +
           language::format(_("Every picture's colouring is kept as it happens, in %s\n"
                              "(at most 32 MiB in all, the oldest go first): when the picture is drawn\n"
                              "fresh again, also after a restart, Ctrl+Z brings the colouring back.\n"),
                            colourings.c_str()) +
           "\n" +
           _("Options:\n"
             "  --kiosk         for a classroom: the book fills the screen and stays there;\n"
             "                  F11 and Esc do not leave full screen, closing the window\n"
             "                  does nothing, and a click on CIK does not end the book.\n"
             "                  A grown-up ends it by holding CIK down for 3 seconds (the\n"
             "                  window's title counts down), or with Ctrl+Alt+Shift+Q\n"
             "  --keyboard      click with keys alone: the arrow keys move the pointer\n"
             "                  8 pixels a step (held, they repeat 30 times a second),\n"
             "                  Space is the left button and Enter the right; mouse\n"
             "                  clicks are then ignored\n"
             "  --scan[=SPEED]  one switch is enough: the pointer sweeps across the\n"
             "                  screen by itself; any key (or a click) stops it, then it\n"
             "                  sweeps up and down until the next press stops it, and\n"
             "                  one more press clicks there. SPEED is slow, medium (the\n"
             "                  default) or fast\n"
             "  --help          show this help\n"
             "  --version       show the version\n"
             "  --forget        remove every kept colouring, then end\n") +
           "\n" +
           _("The words around the book follow the language the system is set to (LANG,\n"
             "LC_MESSAGES, LANGUAGE); the book's own screens keep their words.\n") +
           "\n" + language::format(_("The installed pictures are in %s\n"), pictures.c_str());
}

std::string open_failure_hint(const std::string& full_path, const std::string& reason, const std::string& pictures) {
    return language::format(_("pembol: cannot open %s (%s): start pembol in a folder of pictures, or give it one: "
                              "pembol %s\n"),
                            full_path.c_str(), reason.c_str(), pictures.c_str());
}

}  // namespace launcher
