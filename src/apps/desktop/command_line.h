// The launcher's command line, apart from the window, for the tests: what to
// do with the arguments, and the texts it prints.
#pragma once

#include <string>
#include <vector>

namespace launcher {

struct Start {
    enum class Action { Run, Help, Version, Forget, Fail } action = Action::Run;
    std::string folder;   // for Run: the folder to change into (empty: stay)
    std::string message;  // for Fail: what goes to standard error (one or two lines)
    // How a click is made: the mouse, the program's keyboard mode (--keyboard),
    // or one switch scanning in keyboard mode (--scan), at scan_speed.
    enum class Input { Mouse, Keyboard, Scan } input = Input::Mouse;
    std::string scan_speed = "medium";
    // The classroom lock (--kiosk): full screen, and only a grown-up ends the book.
    bool kiosk = false;
};

// Reads the arguments (without the program name). A folder must exist and be
// a folder; it is not entered here.
Start read_arguments(const std::vector<std::string>& args);

// The --help text, naming the installed pictures folder and the folder where
// colourings are kept.
std::string usage_text(const std::string& pictures, const std::string& colourings);

// The line for standard error when a picture file cannot be opened.
std::string open_failure_hint(const std::string& full_path, const std::string& reason, const std::string& pictures);

}  // namespace launcher
