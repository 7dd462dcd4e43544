// Pictures as the program shows them: the file is opened and drawn by the
// program's own code (dosyaac, parcaciz) into the graphics frame, and the
// pixels are read back from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdf {

// The picture at actual size (320 x 200, scale 1) or doubled (640 x 400,
// scale 2), row by row, of the file `path` whose bytes were read as `bytes`
// (once: a pipe, a FIFO or a process substitution has nothing to read a second
// time): a regular file is opened again, anything else the program opens as
// a copy of the bytes in memory. The caller makes sure the bytes are a well-formed picture; throws
// Error naming the file when the program cannot show it. Whatever the program
// writes on its console while it draws stays off standard output.
std::vector<std::uint8_t> decode_with_program(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                              int scale);

}  // namespace psdf
