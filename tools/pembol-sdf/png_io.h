// PNG files through libpng: any PNG read as 8-bit RGBA, and pictures written
// as 16-colour palette images in the display's colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files.h"

namespace psdf {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel, not premultiplied
};

// Throws Error naming the file: cannot open, not a PNG file, damaged PNG.
RgbaImage read_png(const std::string& path);

// Writes colour indexes 0 to 15 (row by row) as a palette PNG into `out`
// (which the caller commits).
void write_png(OutputFile& out, int width, int height, const std::vector<std::uint8_t>& indexes);

}  // namespace psdf
