// The tool's one kind of failure: a message naming the file and the fault,
// shown as one line on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace psdf {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file name as messages show it: as it is when every byte is printable,
// else in double quotes with control bytes, quotes and backslashes escaped
// as in C ("a\nb.sdf"), so that a message naming it stays one line.
std::string shown_name(const std::string& name);

// `text` with any control bytes escaped as in C: the last guard, where a
// message is written, that it is one line.
std::string one_line(const std::string& text);

// "FILE: what", the form of every message about a file.
inline Error file_error(const std::string& file, const std::string& what) {
    return Error(shown_name(file) + ": " + what);
}

}  // namespace psdf
