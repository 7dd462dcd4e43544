// Gaps a fill leaks through. A gap of a pixel or two in an outline is easy to
// miss: the shape inside and the area outside simply become one region, and
// the page still has plenty of regions. To find such gaps the black lines are
// thickened by kClosingRadius pixels in every direction (each black pixel
// grows to a square of 3 x 3), which closes every gap up to twice the radius
// wide (2 picture pixels, across, down or diagonally), and every passage
// between two lines that narrow. The picture's edge counts as a line, as the
// program's frame and the screen's edge close it, so a line that stops just
// short of the edge is found too.
//
// What is left of a region between the thickened lines falls into pieces,
// the cores. A core is a part of the region when a brush as wide as the
// thickening, 3 x 3 pixels, paints at least kLeakPart pixels from it; smaller
// ones (a pocket in a corner, the end of a thin strip along the edge) are
// nooks. A region with two or more parts leaks: each part takes back the
// pixels of its region nearest to it (a fill spreading from all parts at
// once), and where two parts meet is a gap (or a narrow neck); a pixel in the
// middle of where they meet is the point reported. Each gap is reported
// once, however many parts meet there.
//
// Not every such place is a gap a child would mind. Where a line stops at the
// place (a line's end, seen in a window kEndWindow pixels round the point:
// black that leaves the window once, narrowly, or not at all), the line was
// meant to close the shape and two shapes run together: a gap. Where only
// lines that run on past the place, or the picture's edge, flank it, it is a
// narrow neck of one area, or background squeezed between a line and the
// edge: still one shape to a child, and reported as a neck.
#pragma once

#include <cstdint>
#include <vector>

namespace psdf {

constexpr int kClosingRadius = 1;
constexpr int kLeakPart = 64;
constexpr int kEndWindow = 5;
constexpr std::uint8_t kGapPixel = 1, kNeckPixel = 2;

struct Leak {
    int x = 0, y = 0;  // a pixel of the gap, in picture pixels
    int region = 0;    // the region it lies in (index into PageReport::regions)
    int parts = 0;     // how many parts of at least kLeakPart pixels meet there
    int size = 0;      // the pixels where they meet
    bool at_edge = false;  // where they meet runs along the picture's edge
    bool neck = false;     // no line ends there: a narrow place, not a gap in a line
};

// The leaks of a page whose regions are `region_of` (each pixel's region, -1
// for black; as PageReport::region_of), row by row by their points.
// `gap_pixels`, when given, gets kGapPixel for every pixel where two parts
// meet at a gap, kNeckPixel where they meet at a neck, 0 elsewhere.
std::vector<Leak> find_leaks(const std::vector<int>& region_of, int radius = kClosingRadius,
                             std::vector<std::uint8_t>* gap_pixels = nullptr);

}  // namespace psdf
