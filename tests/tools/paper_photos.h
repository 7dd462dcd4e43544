// Phone photos of a drawing on a piece of paper, drawn by the tests: the
// paper lying on a table (straight, or at a slant and in perspective), on
// white or cream or lined paper with a red margin, its ink as dark as asked,
// under light that dims towards one side, with grain.
#pragma once

#include <array>
#include <cstdint>

#include "pagemaker/rgba_image.h"

namespace fixtures {

// The projective map that takes a photo's points to the paper's unit square
// (h[0..8], row by row), from the paper's four corners in the photo, clockwise
// from the top left. The phone photos draw through it too.
using Matrix = std::array<double, 9>;
Matrix photo_to_paper(const double corners[4][2]);

struct Colour {
    double r, g, b;
};

struct PaperPhoto {
    int width = 900, height = 640;  // the photo
    // The paper's corners in the photo, clockwise from its top left; by
    // default it lies straight with the table round it.
    double corners[4][2] = {{70, 60}, {830, 60}, {830, 580}, {70, 580}};
    bool table = true;               // false: the paper fills the photo
    Colour table_colour{70, 55, 45};
    Colour paper{238, 238, 234};
    int ruled = 0;                   // ruled lines this far apart (paper units), 0 for none
    bool squared = false;            // with ruled: lines down the paper too, squares
    bool grey_rules = false;         // with ruled: grey rules, not light blue
    bool margin_line = false;        // a red line down the paper's left
    bool drawing = true;
    double ink = 190;                // how much darker the ink than the paper
    int grain = 3;                   // the grain's reach in levels either way
    bool shadow = false;             // a soft shadow over the photo's right third
};

// The paper's drawing, in paper units (kPaperUnitsWide x kPaperUnitsHigh):
// a house (wall, roof, door, window) and a sun beside it, in closed lines 6
// units thick, so that a page made of it has kPaperPhotoRegions regions: the five
// shapes and the paper round them.
constexpr int kPaperUnitsWide = 760, kPaperUnitsHigh = 520;
constexpr int kPaperPhotoRegions = 6;

psdf::RgbaImage paper_photo(const PaperPhoto& how);

}  // namespace fixtures
