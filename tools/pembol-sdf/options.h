// The options of pembol-sdf's commands, parsed from their arguments.
#pragma once

#include <string>
#include <vector>

#include "command_table.h"
#include "contact_sheet.h"

namespace psdf {

// A wrong command line: shown with a pointer to --help, exit code 2.
struct Usage {
    std::string message;
};

struct Parsed {
    std::vector<std::string> files;
    bool lineart = false, fit = false, x2 = false;
    bool photo = false, no_frame = false, force = false;
    int threshold = -1;  // -1 unless --threshold is given
    int margin = -1;     // -1 unless --margin is given
    std::string title;
    int columns = kContactSheetDefaultColumns;
    bool strict = false;  // check: too few or too many regions fail the page
    std::string show;     // check: where to draw the page's regions, leaks and flecks
    std::string paper;    // book: the PDF pages' paper size as given ("a4", "letter"), empty unless given
};

// Splits `args` into options and file names. The options allowed are the
// command's in the table of commands. A value follows its option or is
// joined to it with '='; after "--" every argument is a file name. Throws
// Usage.
Parsed parse(const Command& command, const std::vector<std::string>& args);

// Insists on exactly `n` file names; `what` names them in the message.
void need_files(const std::string& command, const Parsed& p, std::size_t n, const char* what);

}  // namespace psdf
