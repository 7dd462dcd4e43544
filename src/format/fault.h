// Why a file is not a good picture, in words a parent can act on, as the
// picture tool's check and the desktop program both say it. A file whose
// header cannot be a picture's (too short for the header, a width and height
// other than 320 x 200, or a data start outside the file) is "not a picture
// file" at all: a README, a PNG image given the wrong name. Its header
// numbers are then nonsense and are shown only when they look like a size.
// A picture file whose data are damaged keeps examine's own message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/picture.h"

namespace sdfformat {

// Whether the header can be a picture's: long enough, 320 x 200, its data
// start inside the file (the data may still be cut short).
bool picture_header(const Layout& layout);

// Whether the first bytes are printable text (ASCII, tabs, line ends, UTF-8).
bool looks_like_text(const std::vector<std::uint8_t>& bytes);

// `layout` is examine(bytes). Empty when the file is a well-formed picture.
// `image_kind` names another kind of file the bytes are ("a PNG image"), for
// a caller that knows such kinds; the line then says how to make a picture
// of it.
std::string fault_in_words(const std::vector<std::uint8_t>& bytes, const Layout& layout,
                           const std::string& image_kind = "");

}  // namespace sdfformat
