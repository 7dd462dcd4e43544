// The light on the paper: grey images, shrunk and grown, and the paper's own
// brightness across a photo estimated by a closing (the brightest level
// round each place, then the darkest of those), which takes away the ink
// narrower than its window and keeps what changes slowly or wholly: the
// light falling off towards a side, a shadow, the paper's edge on a table.
// Dividing by that estimate evens the light out, so that a shadow is paper,
// not ink.
#pragma once

#include <cstdint>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace psdf {

// A grey image, 0 (black) to 255, row by row.
struct Grey {
    int width = 0, height = 0;
    std::vector<std::uint8_t> v;
    std::uint8_t at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
};

// An image shrunk by a whole factor, each pixel the mean of the factor x
// factor block it covers (the last blocks take what is left of the edge).
RgbaImage shrink_by(const RgbaImage& image, int factor);
Grey shrink_by(const Grey& image, int factor);

// The brightness of each pixel laid over white: the rounded luminance.
Grey luminance_of(const RgbaImage& image);

// The largest (dilate) or smallest (erode) value in the side x side square
// round each pixel (side odd; the square cut by the image's edge).
Grey dilate(const Grey& image, int side);
Grey erode(const Grey& image, int side);
// A closing: the dilation's erosion. Dark things narrower than `side` go;
// slopes, steps and dark areas wider than it stay as they are.
Grey closing(const Grey& image, int side);

// A small image grown back to width x height by straight-line blending
// between its pixels' centres (`factor`: how many of the large image's
// pixels one small pixel covers).
Grey grow_to(const Grey& small, int factor, int width, int height);

}  // namespace psdf
