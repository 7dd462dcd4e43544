// The options of pembol-sdf's commands, parsed from their arguments.
#pragma once

#include <string>
#include <vector>

#include "sheet.h"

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
    int columns = kSheetDefaultColumns;
    bool strict = false;  // check: too few or too many regions fail the page
    std::string show;     // check: where to draw the page's regions, leaks and flecks
    std::string paper;    // book: the sheets' paper size as given ("a4", "letter"), empty unless given
    std::string level;    // book: the ages of the pages to take ("3-5"), empty unless given
};

// Splits `args` into options and file names. Options allowed for a command
// are named in `allowed`: "--lineart", "--photo", "--threshold", "--fit",
// "--no-frame", "--margin", "--x2", "--title", "--columns", "--force",
// "--strict", "--show", "--paper", "--level". A value follows its option or is joined to
// it with '='; after "--" every argument is a file name. Throws Usage.
Parsed parse(const std::string& command, const std::vector<std::string>& args,
             const std::vector<std::string>& allowed);

// Insists on exactly `n` file names; `what` names them in the message.
void need_files(const std::string& command, const Parsed& p, std::size_t n, const char* what);

}  // namespace psdf
