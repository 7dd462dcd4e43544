// An image in memory as the page-maker takes it: 8-bit RGBA, row by row,
// whatever file or browser it was decoded from.
#pragma once

#include <cstdint>
#include <vector>

namespace psdf {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel, not premultiplied
};

}  // namespace psdf
