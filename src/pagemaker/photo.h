// Black and white from photos and scans: a threshold picked from the image
// (Otsu's method), an adaptive threshold that evens out uneven light, and
// cleaning the lone specks of ink and paper a photo leaves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace psdf {

// Each pixel's brightness laid over white, 0 to 255: the rounded luminance
// 0.299 R + 0.587 G + 0.114 B.
std::vector<std::uint8_t> brightness(const RgbaImage& image);

// Line art with a fixed threshold: black (0) where the brightness is below
// `threshold` (0 to 256), white (15) elsewhere. 128 is "darker than mid grey".
std::vector<std::uint8_t> threshold_indexes(const std::vector<std::uint8_t>& light, int threshold);

// The threshold that splits a brightness histogram best into ink and paper
// (Otsu's method: the split with the largest variance between the two
// classes); black is below it. When the two classes' mean brightness differ
// by less than kLeastContrast, the image has no ink to find (a blank page, an
// even grey) and the fixed mid-grey threshold 128 is used.
constexpr int kLeastContrast = 32;
int otsu_threshold(const std::array<std::uint64_t, 256>& histogram);

// Line art from a photo: a pixel is ink when it is darker than the mean of
// the pixels around it (in a square window an eighth of the image's shorter
// side, at least 15 pixels) by a threshold: 3.5 times the paper's grain
// (the spread of its brightness, measured over the whole image), but no more
// than 15 % of the mean (lines in a shadow are dim too) and no less than
// kFaintest levels. So the paper in a shadow stays paper and, on paper with
// fine grain, a pencil line 20 levels darker than its paper is still a line.
constexpr int kFaintest = 10;

// How firm the ink found is: the median of the ink pixels' darkness against
// their surroundings, in tenths of their threshold (10: just dark enough).
// Lines barely darker than the paper lose pieces to the grain.
constexpr int kFirmInk = 16;
struct InkContrast {
    int tenths = 0;  // 0 when no ink was found
    long ink = 0;    // ink pixels
};

std::vector<std::uint8_t> adaptive_indexes(const std::vector<std::uint8_t>& light, int width, int height,
                                           InkContrast* contrast = nullptr);

// Removes lone specks: black areas (joined through their eight neighbours)
// and white areas (joined through their four, as the fill sees them) of fewer
// than `smallest` pixels take the colour around them. Returns how many.
int clean_specks(std::vector<std::uint8_t>& indexes, int width, int height, int smallest);

}  // namespace psdf
