// Whether bytes make a well-formed picture file, by the rules of the picture
// tool's check: a whole header, 320 x 200, the data start inside the file and
// runs enough for every pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Empty for a well-formed picture; otherwise what is wrong with it.
std::string picture_fault(const std::uint8_t* bytes, std::size_t size);

}  // namespace platform
