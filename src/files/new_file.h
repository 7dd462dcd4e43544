// Writing a new file for the user (a kept PNG, a printed PDF, a picture of
// theirs added to the browser's folder of pictures): under a name of its own
// that no file had, never over one, and seen under that name only once it is
// whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/free_name.h"

namespace files {

struct NewFile {
    bool ok = false;
    std::string path;   // the file written
    std::string error;  // why nothing was written
    bool names_used_up = false;  // because every free name was taken
};

// Writes `bytes` as `<folder>/<base><extension>`, or `<base>-2<extension>`,
// `-3` ... when that name is taken, as `naming` makes the names
// (files/free_name.h). The folder is made when it is missing, with its parent. The bytes go into a file without a name in the
// folder first, which gets the free name only when all of it is written: a
// reader never sees half a file, and a name taken meanwhile by someone else
// is left alone. On a failure no file is left behind.
NewFile write_new_file(const std::string& folder, const std::string& base, const std::string& extension,
                       const std::vector<std::uint8_t>& bytes, const Naming& naming = kKeptNaming);

}  // namespace files
