// Pictures as the program shows them: the file is opened and drawn by the
// program's own code (dosyaac, parcaciz) into the graphics frame, and the
// pixels are read back from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdf {

// The picture at actual size (320 x 200, scale 1) or doubled (640 x 400,
// scale 2), row by row. The caller makes sure the file is a well-formed
// picture; throws Error naming the file when it cannot be opened.
std::vector<std::uint8_t> decode_with_program(const std::string& path, int scale);

}  // namespace psdf
