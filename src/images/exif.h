// The orientation tag of a JPEG's EXIF data, and turning an image the way up
// it was taken. A phone stores a photo as its sensor saw it and records in the
// tag how to turn it for viewing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "images/input.h"

namespace psdf {

// The orientation (1 to 8, as EXIF numbers them) stored in the body of an
// APP1 marker (starting "Exif\0\0", then a TIFF header and its first IFD);
// 1 (as stored) when there is none or the data are damaged. Every offset is
// checked against `size` before it is read.
int exif_orientation(const std::uint8_t* data, std::size_t size);

// The image turned for viewing: 2 mirrors it left to right, 3 turns it half
// round, 4 mirrors it top to bottom, 5 mirrors it across the top-left to
// bottom-right diagonal, 6 turns it a quarter clockwise, 7 mirrors it across
// the other diagonal, 8 turns it a quarter anticlockwise; 1 and anything else
// leave it as it is.
RgbaImage orient(const RgbaImage& image, int orientation);

}  // namespace psdf
