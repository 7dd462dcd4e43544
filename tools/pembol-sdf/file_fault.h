// Why a file is not a good picture, in words a parent can act on. A file
// whose header cannot be a picture's (too short for the header, a width and
// height other than 320 x 200, or a data start outside the file) is "not a
// picture file" at all: a README, a PNG image given the wrong name. Its header
// numbers are then nonsense and are shown only when they look like a size.
// A picture file whose data are damaged keeps the format's own message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_format.h"

namespace psdf {

// Whether the header can be a picture's: long enough, 320 x 200, its data
// start inside the file (the data may still be cut short).
bool picture_header(const Layout& layout);

// `layout` is examine(bytes). Empty when the file is a well-formed picture.
std::string file_fault(const std::vector<std::uint8_t>& bytes, const Layout& layout);

// What the bytes look like when they are no picture: "a PNG image", "a JPEG
// image", "text", "empty", or "" when unknown.
std::string file_looks_like(const std::vector<std::uint8_t>& bytes);

}  // namespace psdf
