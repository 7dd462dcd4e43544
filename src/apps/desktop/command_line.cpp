// The launcher's command line: one optional folder, --help, --version,
// --forget, and the ways of clicking without a mouse (--keyboard, --scan).
#include "apps/desktop/command_line.h"

#include "scanning/scanning.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace launcher {

namespace {
// Turns the argument list into one Start value and builds the texts the launcher prints, without
// printing anything or entering a folder itself. The arguments are read once, left to right: help,
// version, forget and a bad option end the reading at once, while folders are gathered and judged
// only after it. A failure comes back as a Start whose message is ready for standard error. This
// usage line is shared by the help text and the message about too many folders, so both show the
// same form.
const char* const kUsageLine = "Usage: pembol [--keyboard | --scan[=SPEED]] [FOLDER]";

// The message is passed on unchanged, so each caller supplies the "pembol: " prefix and the
// closing newline.
Start fail(const std::string& message) {
    Start start;
    start.action = Start::Action::Fail;
    start.message = message;
    return start;
}
}  // namespace

// The first argument that settles the outcome wins: "--help --bogus" gives the help, "--bogus
// --help" fails.
Start read_arguments(const std::vector<std::string>& args) {
    std::vector<std::string> folders;
    // Set by the first "--"; every argument after it is a folder name, so "-- -old" names the
    // folder "-old".
    bool options_over = false;
    Start::Input input = Start::Input::Mouse;
    std::string scan_speed = "medium";
    for (const std::string& arg : args) {
        if (!options_over && arg == "--") {
            options_over = true;
        } else if (!options_over && (arg == "--help" || arg == "-h")) {
            return Start{Start::Action::Help, {}, {}};
        } else if (!options_over && arg == "--version") {
            return Start{Start::Action::Version, {}, {}};
        } else if (!options_over && arg == "--forget") {
            return Start{Start::Action::Forget, {}, {}};
        } else if (!options_over && arg == "--keyboard") {
            // Scanning outranks keyboard mode in either order: "--scan --keyboard" stays at Scan,
            // because only Mouse is replaced here.
            if (input == Start::Input::Mouse) input = Start::Input::Keyboard;
        } else if (!options_over && (arg == "--scan" || arg.rfind("--scan=", 0) == 0)) {
            input = Start::Input::Scan;
            // "--scan=" is 7 characters, so "--scan=fast" yields "fast" from position 7. A bare
            // "--scan" has only 6 and leaves the speed as it stands: medium, or what an earlier
            // "--scan=" gave.
            if (arg.size() > 6) scan_speed = arg.substr(7);
            if (!scanning::scan_speed_named(scan_speed))
                return fail("pembol: unknown scanning speed \"" + scan_speed + "\" (slow, medium or fast)\n");
        } else if (!options_over && arg.size() > 1 && arg[0] == '-') {
            return fail("pembol: unknown option " + arg + " (pembol --help lists the options)\n");
        } else {
            // A lone "-" lands here too, since the option test above wants more than one
            // character.
            folders.push_back(arg);
        }
    }
    // Counted after the loop, so "a b --help" still gives the help.
    if (folders.size() > 1) return fail("pembol: one folder at most, not " + std::to_string(folders.size()) + "\n" + kUsageLine + "\n");
    Start start;
    start.input = input;
    start.scan_speed = scan_speed;
    if (folders.empty()) return start;
    const std::string& folder = folders[0];
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0) {
        // An empty name never reaches stat, so errno would hold something unrelated and ENOENT
        // takes its place. The number is saved before the message is built, because the string
        // work may change errno.
        const int error_number = folder.empty() ? ENOENT : errno;
        return fail("pembol: " + (folder.empty() ? std::string("\"\"") : folder) + ": " +
                    (error_number == ENOENT ? std::string("no such folder") : std::strerror(error_number)) + "\n");
    }
    // stat follows symbolic links, so a link to a folder passes.
    if (!S_ISDIR(st.st_mode)) return fail("pembol: " + folder + ": not a folder\n");
    start.folder = folder;
    return start;
}

// The figures in this text, such as the 8 pixels a step and the 32 MiB, are written out by hand,
// so a change to that behaviour has to be repeated here.
std::string usage_text(const std::string& pictures, const std::string& colourings) {
    return std::string(kUsageLine) +
           "\n"
           "A colouring book for children: pick a colour from the bar, click into the\n"
           "picture, and the region inside the black lines fills with it.\n"
           "\n"
           "FOLDER is the folder of pictures to colour (default.sdf is the first page,\n"
           "menu1.mnu the chooser's artwork, every *.sdf is in the chooser); without it,\n"
           "pembol runs in the current folder.\n"
           "\n"
           "Keys on the colouring screen:\n"
           "  Ctrl+Z                take back the last fill or wipe\n"
           "  Ctrl+Y, Ctrl+Shift+Z  put it back\n"
           "  Ctrl+S                keep the picture as a PNG in your pictures folder,\n"
           "                        under pembol/\n"
           "  Ctrl+P                print the picture (as shown, on one landscape sheet)\n"
           "                        on the default printer; without a printer it is\n"
           "                        saved as a PDF beside the kept pictures\n"
           "  F11, Alt+Enter        full screen on and off; Esc leaves full screen\n"
           "\n"
           "Every picture's colouring is kept as it happens, in " + colourings + "\n"
           "(at most 32 MiB in all, the oldest go first): when the picture is drawn\n"
           "fresh again, also after a restart, Ctrl+Z brings the colouring back.\n"
           "\n"
           "Options:\n"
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
           "  --forget        remove every kept colouring, then end\n"
           "\n"
           "The installed pictures are in " + pictures + "\n";
}

// The pictures folder ends the line as the argument of a sample command the user can type.
std::string open_failure_hint(const std::string& full_path, const std::string& reason, const std::string& pictures) {
    return "pembol: cannot open " + full_path + " (" + reason +
           "): start pembol in a folder of pictures, or give it one: pembol " + pictures + "\n";
}

}  // namespace launcher
