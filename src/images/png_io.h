// PNG files through libpng: any PNG read as 8-bit RGBA, and pictures written
// as 16-colour palette images in the display's colours.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "images/files.h"
#include "images/input.h"

namespace psdf {

// Any kind of PNG (grey, palette, 16-bit, with transparency, interlaced) as
// 8-bit RGBA. Throws Error naming the file: cannot open, too large, not a PNG
// file, damaged PNG.
RgbaImage read_png(const std::string& path);
// The same from a file opened with open_input whose first `size` bytes (the
// signature) have been read into `start`, so that a pipe works too; closes
// the file.
RgbaImage read_png_from(std::FILE* file, const std::string& path, const std::uint8_t* start, std::size_t size);

// Writes colour indexes 0 to 15 (row by row) as a palette PNG in the display
// colours into `out` (which the caller commits).
void write_png(OutputFile& out, int width, int height, const std::vector<std::uint8_t>& indexes);

// The same, a row at a time, so that a large image is never held whole.
// Throws Error naming the output when it cannot be written.
class PngRowWriter {
public:
    PngRowWriter(OutputFile& out, int width, int height);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;
    void row(const std::uint8_t* indexes);  // `width` colour indexes
    void finish();                          // after the last row

    struct State;  // libpng's, in png_io.cpp

private:
    State* state_;
    OutputFile& out_;
    int width_;
};

}  // namespace psdf
