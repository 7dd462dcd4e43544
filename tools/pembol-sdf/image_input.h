// The images encode reads: PNG of any kind and JPEG, told apart by their first
// bytes (not by their names), within limits on file size and pixels that are
// checked before the pixels are read. A JPEG's orientation tag (EXIF) is
// honoured: the image comes out the way up it was taken.
#pragma once

#include <cstdint>
#include <string>

#include "png_io.h"

namespace psdf {

// Images larger than these are refused rather than read into memory.
constexpr std::uint64_t kMaxImagePixels = 40'000'000;
constexpr std::uint64_t kMaxImageFileBytes = 256u << 20;

// "image is 9000 x 9000: more than the 40 million pixels ..." when too large.
void refuse_too_many_pixels(const std::string& path, std::uint64_t width, std::uint64_t height);

// Throws Error naming the file: cannot open, too large, not a PNG or JPEG
// file, damaged.
RgbaImage read_image(const std::string& path);

}  // namespace psdf
