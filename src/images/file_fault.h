// Why a file is not a good picture (format/fault.h), with what the tool knows
// besides: the image kinds it reads, so that a PNG or JPEG image given a
// picture's name is named as one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/fault.h"
#include "format/palette.h"
#include "format/picture.h"

namespace psdf {

// `layout` is examine(bytes). Empty when the file is a well-formed picture.
std::string file_fault(const std::vector<std::uint8_t>& bytes, const sdfformat::Layout& layout);

// What the bytes look like when they are no picture: "a PNG image", "a JPEG
// image", "text", "empty", or "" when unknown.
std::string file_looks_like(const std::vector<std::uint8_t>& bytes);

}  // namespace psdf
