// The tool's one kind of failure: a message naming the file and the fault,
// shown as one line on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace psdf {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "FILE: what", the form of every message about a file.
inline Error file_error(const std::string& file, const std::string& what) {
    return Error(file + ": " + what);
}

}  // namespace psdf
