// A small PNG writer of our own for indexed pictures (up to 16 colours at 4
// bits a pixel, up to 256 at 8). The image data is compressed with zlib where
// the build has it (the desktop); the browser build has no zlib, and its
// image data goes into stored (uncompressed) deflate blocks, which the page
// compresses before the download. Every backend can use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dos/backend.h"

namespace platform {

// The PNG file of a width x height picture of colour indexes, row by row
// `stride` bytes apart, in a palette of `colours` entries (1 to 256). Indexes
// are taken as they are; each must be below `colours`. Empty for a size out of
// range (width or height 0 or above 65535) or a palette size out of range.
// A `transparent` index (0 to colours - 1) is fully transparent; -1 for none.
// `Stored` leaves the image data uncompressed even where zlib is there (as
// the browser build always does).
enum class PngDeflate { Best, Stored };
std::vector<std::uint8_t> png_indexed(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                                      const Rgb* palette, int colours, int transparent = -1,
                                      PngDeflate deflate = PngDeflate::Best);

// The checksums, exposed for the tests.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

}  // namespace platform
