// Reading a small file that lies beside the pictures (a setting such as
// user-dirs.dirs, a store of colourings): whatever is found under its name, a
// FIFO, a device or a huge file, the read neither blocks nor grows without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace files {

// Reads the whole file into `bytes` when it is a regular file (or a link to
// one) of at most `limit` bytes; it is opened without blocking. Otherwise
// false, with `error` saying why in a few words ("not a regular file", "too
// large", or the system's text) and `error_number` the errno (0 for "too
// large"; ENOENT when there is no such file).
bool read_small_file(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                     std::string& error, int& error_number);

}  // namespace files
