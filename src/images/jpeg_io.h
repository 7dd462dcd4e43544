// JPEG files through libjpeg (Debian's libjpeg-turbo): read as 8-bit RGBA,
// turned the way up their EXIF orientation says.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "images/png_io.h"

namespace psdf {

// Colour, grey and CMYK JPEGs, baseline or progressive. Throws Error naming
// the file: cannot open, too large, not a JPEG file, damaged JPEG (also one
// that ends before its last row).
RgbaImage read_jpeg(const std::string& path);
// The same from a file opened with open_input whose first `size` bytes (at
// most 8) have been read into `start`, so that a pipe works too; closes the
// file.
RgbaImage read_jpeg_from(std::FILE* file, const std::string& path, const std::uint8_t* start, std::size_t size);

}  // namespace psdf
