// Black and white from photos and scans: a threshold picked from the image
// (Otsu's method), ink against the evened light of photographed paper, and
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

// How much darker than its paper a pixel of a photo is, at least, to be
// ink: 3.5 times the paper's grain (the spread of its brightness, measured
// over the whole image), but no more than 15 % of the paper's light (lines
// in a shadow are dim too, though never by less than 2.5 spreads of the
// grain) and no less than kFaintest levels. So on paper with fine grain a
// pencil line 20 levels darker than its paper is still a line.
constexpr int kFaintest = 10;

// How firm the ink found is: the median of the ink pixels' darkness against
// their paper, in tenths of their threshold (10: just dark enough). Lines
// barely darker than the paper lose pieces to the grain.
constexpr int kFirmInk = 16;
struct InkContrast {
    int tenths = 0;  // 0 when no ink was found
    long ink = 0;    // ink pixels
};

// Line art from photographed paper, against the paper's own light. The
// paper's brightness across the paper is estimated on a copy about
// kLightSide pixels long: a closing a 45th of its length wide takes the
// lines out and keeps shadows and the light's fall-off, however sharp or
// soft their edges. A dark area wider than that is a shadow, or a shape
// filled in with ink: it is ink when it is dark enough somewhere
// (kFilledDarkness) and its edge is sharp (the light steps
// across it within a few pixels, as the ink's edge does, where a shadow's
// edge is soft), judged against a closing a fifth of the paper wide that
// sees over it. A pixel is ink when it is darker than its own paper's light
// by the threshold above: so a line in a shadow is judged against the
// shadowed paper, and a filled shape stays filled. The paper evened (its
// colours divided by its paper's light) is what the paper's printed lines
// are then looked for in.
constexpr int kLightSide = 400;
// A filled shape is at least this dark somewhere, in hundredths of its
// paper's light: a felt-tip's or a pencil's filling is, a shadow (a third
// to a half darker than the paper round it) is not.
constexpr int kFilledDarkness = 50;
struct PaperLight {
    RgbaImage evened;      // the paper's colours divided by its paper's light
    double uneven = 1;     // the darkest paper's light over the brightest's (5th and 95th centiles)
    int filled_areas = 0;  // dark areas taken for filled-in shapes
};
std::vector<std::uint8_t> ink_against_paper(const RgbaImage& image, InkContrast* contrast = nullptr,
                                            PaperLight* light = nullptr);

// Removes lone specks: black areas (joined through their eight neighbours)
// and white areas (joined through their four, as the fill sees them) of fewer
// than `smallest` pixels take the colour around them. Returns how many.
int clean_specks(std::vector<std::uint8_t>& indexes, int width, int height, int smallest);

}  // namespace psdf
