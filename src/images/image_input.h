// The images encode reads: PNG of any kind and JPEG, told apart by their first
// bytes (not by their names), within the limits of input.h, which are checked
// before the pixels are read. A JPEG's orientation tag (EXIF) is honoured: the
// image comes out the way up it was taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "images/input.h"

namespace psdf {

// Reads an image from a file opened with open_input whose first `size` bytes
// are in `start`; closes the file. Throws Error naming the file.
using ImageReader = RgbaImage (*)(std::FILE* file, const std::string& path, const std::uint8_t* start,
                                  std::size_t size);

// A kind of image file: its first bytes, what it is called in messages ("a
// PNG image"), and its reader. The one table of them serves both reading an
// image and telling what a file that is no picture looks like.
struct ImageKind {
    std::string_view magic;
    const char* name;
    ImageReader read;
};

// The kind whose first bytes `start` begins with, or nullptr.
const ImageKind* image_kind(const std::uint8_t* start, std::size_t size);

// The most first bytes any kind needs to be told.
constexpr std::size_t kImageMagicBytes = 8;

// Throws Error naming the file: cannot open, too large, not a PNG or JPEG
// file, damaged.
RgbaImage read_image(const std::string& path);

}  // namespace psdf
