// Finding the drawing's paper in a photo, and the paper's own lines.
//
// A parent photographs a drawing lying on a table: the paper is the large
// bright shape in the photo, the table the darker rest. Its outline's four
// corners (the hull's two points farthest apart, then the points farthest
// from the line between them on either side) give the paper as it lies; the
// paper is cut out and straightened from them (a perspective correction),
// kPaperInset of its size inside its edge, so the shadow along the edge and
// the table stay out. A photo with no table round the paper (it shows only
// paper, or the paper has no clear edge), or where the bright area meets
// the photo's border more than it meets the darker rest (paper with a shadow
// across it, not paper on a table), is taken as it is.
//
// Ruled and squared paper and a margin line are printed lines, not the
// child's: once the paper is straight they run straight across it. A line of
// ink that spans nine tenths of the paper's width (or height) is the paper's
// when it is coloured (a blue rule, a red margin: ink that is not grey next
// to the paper's own colour) or one of kRuledLines or more evenly spaced ones
// (grey rules, squares); a line across most of the paper that keeps their
// spacing belongs to them too (near a dark drawing pieces of a rule are lost).
// Its pixels go back to paper, except where a stroke of the drawing crosses
// it (the ink goes on beyond the printed line's thickness) or runs along it
// (grey on a coloured rule, or far darker than the rules).
#pragma once

#include <cstdint>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace psdf {

constexpr double kPaperInset = 0.02;
constexpr int kRuledLines = 4;
// The longest side of straightened paper, in pixels: plenty for a 320 x
// 200 page, and a bound on the work for any photo.
constexpr int kPaperLongest = 2000;

struct Point {
    double x = 0, y = 0;
};

struct Paper {
    bool found = false;
    Point corners[4];  // top left, top right, bottom right, bottom left, in the photo
};

// The paper in the photo, as described above; `found` is false for a photo
// that shows only paper.
Paper find_paper(const RgbaImage& photo);

// The paper cut out of the photo and straightened: the part of it
// kPaperInset inside its corners, at most kPaperLongest pixels long.
RgbaImage straighten(const RgbaImage& photo, const Paper& paper);

// A photo of only paper shrunk, each pixel the mean of the pixels it covers,
// to at most kPaperLongest pixels long, as straightened paper is; a smaller
// one is returned as it is.
RgbaImage shrink_to_paper_size(const RgbaImage& photo);

// When a photo shows only paper, a slight turn of the phone leaves ruled
// lines aslant. The angle, within kMostSkew degrees either way, at which
// the ink's rows line up best (the sum of the squares of its counts along
// lines at that angle is largest); 0 when no angle does better than level.
constexpr double kMostSkew = 8;
double ink_skew(const std::vector<std::uint8_t>& ink, int width, int height);

// The image turned by `degrees` (a few, clockwise on the screen) about its
// centre, and cut to the rectangle that lies wholly inside it: the corners
// a turned photo would leave empty are no part of the page (and no step in
// the light at their edge can pass for a line).
RgbaImage rotate(const RgbaImage& image, double degrees);

// The paper's printed lines in `ink` (kBlack and kWhite of a width x height
// image made from `image`) put back to paper, as described above; returns
// how many lines were removed.
int remove_ruling(std::vector<std::uint8_t>& ink, const RgbaImage& image);

}  // namespace psdf
