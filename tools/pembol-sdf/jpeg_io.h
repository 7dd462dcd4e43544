// JPEG files through libjpeg (Debian's libjpeg-turbo): read as 8-bit RGBA,
// turned the way up their EXIF orientation says.
#pragma once

#include <string>

#include "png_io.h"

namespace psdf {

// Colour, grey and CMYK JPEGs, baseline or progressive. Throws Error naming
// the file: cannot open, too large, not a JPEG file, damaged JPEG (also one
// that ends before its last row).
RgbaImage read_jpeg(const std::string& path);

}  // namespace psdf
