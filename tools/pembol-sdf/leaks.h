// Gaps a fill leaks through. A gap of a pixel or two in an outline is easy to
// miss: the shape inside and the area outside simply become one region, and
// the page still has plenty of regions. To find such gaps the black lines are
// closed: thickened by kClosingRadius pixels in every direction (a square of
// 3 x 3 around each black pixel) and thinned again by as much. A gap up to
// twice the radius wide (2 picture pixels, across, down or diagonally) fills
// up, and so does a passage between two lines that narrow, and nothing else
// changes much. The picture's edge counts as black, as the program's frame and
// the screen's edge close it, so a line that stops short of the edge is found
// too.
//
// A region of the page that the closed lines cut into two or more parts of
// at least kLeakPart pixels each has a leak: the pixels the closing filled
// between those parts are the gap (or the narrow neck), and one of them, near
// the middle, is the point reported. Each gap is reported once, however many
// parts it joins.
#pragma once

#include <cstdint>
#include <vector>

namespace psdf {

constexpr int kClosingRadius = 1;
constexpr int kLeakPart = 64;

struct Leak {
    int x = 0, y = 0;  // a pixel of the gap, in picture pixels
    int region = 0;    // the region it lies in (index into PageReport::regions)
    int parts = 0;     // how many parts of at least kLeakPart pixels it joins
    int size = 0;      // the gap's pixels: those the closing filled between the parts
};

// `black`: 320 x 200, non-zero where a pixel is black. Returns the same with
// the lines closed by `radius` pixels: 1 for black, 0 for the rest. The
// picture's edge counts as black.
std::vector<std::uint8_t> close_lines(const std::vector<std::uint8_t>& black, int radius);

// The leaks of a page whose regions are `region_of` (each pixel's region, -1
// for black; as PageReport::region_of), row by row by their points.
// `gap_pixels`, when given, gets 1 for every pixel of a reported gap.
std::vector<Leak> find_leaks(const std::vector<int>& region_of, int radius = kClosingRadius,
                             std::vector<std::uint8_t>* gap_pixels = nullptr);

}  // namespace psdf
