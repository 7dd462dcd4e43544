// The one PNG writer, for indexed pictures (up to 16 colours at 4 bits a
// pixel, up to 256 at 8): the kept picture, on the desktop and in the browser,
// and the icon. The same picture gives the same bytes on every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dos/backend.h"

namespace png {

// The PNG file of a width x height picture of colour indexes, row by row
// `stride` bytes apart, in a palette of `colours` entries (1 to 256). Indexes
// are taken as they are; each must be below `colours`. Empty for a size out of
// range (width or height 0 or above 65535) or a palette size out of range.
// A `transparent` index (0 to colours - 1) is fully transparent; -1 for none.
std::vector<std::uint8_t> png_indexed(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                                      const platform::Rgb* palette, int colours, int transparent = -1);

// The chunks' checksum, exposed for the tests.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace png
