// Finding the drawing's paper in a photo, and the paper's own lines.
//
// A parent photographs a drawing lying on a table. The paper is found by its
// outline, not by how bright it is: on a small copy of the photo the light
// is taken without the drawing's lines (a closing, light.h), and the
// paper's edge is where that light steps up or down by a tenth or more
// within a pixel or two: its logarithm changes by kOutlineStep between a
// pixel's neighbours, half as much again as just beyond them on either
// side. That is the paper's shade over the table's, the same in a shadow as
// in full light, whether the paper is lighter than the table or darker; the
// soft edge of a shadow and a lens's fall-off are slopes, and a shadow's
// edge crossing the paper's edge only tilts the step. The outline, carried
// on to the photo's border where it stops just short of it, encloses areas;
// the paper is the one holding the most of the photo's middle, with its
// holes (a filled-in shape) filled, and its corners are those of the
// largest quadrilateral inside the hull of it. It must be large and
// four-cornered: the quadrilateral covers what was found, give or take
// 15 %, the area itself (not its holes) fills 85 % of it, and 85 % of the
// area's outline lies along its sides (an area that leaked into a busy
// table through a break in the outline is ragged); paper that runs off the
// photo is the part in it. The paper is cut out and straightened from its
// corners, kPaperInset of its size inside its edge so the table stays out,
// with its proportions worked out from the lens (the corners of a rectangle
// in perspective tell its focal length and its shape), so a square stays
// square. A photo with hardly any outline (only paper, or paper on a table
// of its own shade), or whose area reaches round the photo's border, is
// paper as it is; one with an outline but no such paper is taken whole too.
// Both are said.
//
// Ruled and squared paper and a margin line are printed lines, not the
// child's: once the paper is straight they run straight across it. A line of
// ink that spans nine tenths of the paper's width (or height) is the paper's
// when it is coloured (a blue rule, a red margin: ink that is not grey next
// to the paper's own colour) or one of kRuledLines or more evenly spaced ones
// (grey rules, squares); a line across most of the paper that keeps their
// spacing belongs to them too (near a dark drawing pieces of a rule are lost).
// Its pixels go back to paper, except where a stroke of the drawing crosses
// it (the ink goes on beyond the printed line's thickness; of a stroke far
// darker than the printed line only its own dark pixels) or runs along it
// (grey on a coloured rule, or far darker than the rules). What is then left
// wholly on the printed lines in short pieces (noise, a JPEG's blurred
// colour) goes too.
#pragma once

#include <cstdint>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace psdf {

constexpr double kPaperInset = 0.02;
constexpr int kRuledLines = 4;
// The longest side of straightened paper, in pixels: plenty for a 320 x
// 200 page, and a bound on the work for any photo.
constexpr int kPaperLongest = 1600;

struct Point {
    double x = 0, y = 0;
};

struct Paper {
    bool found = false;
    bool only_paper = false;  // not found: the photo shows no table, only paper
    Point corners[4];  // top left, top right, bottom right, bottom left, in the photo
};

// The paper in the photo, as described above; `found` is false when there
// is none, and `only_paper` true too when the photo shows only paper.
Paper find_paper(const RgbaImage& photo);

// The paper cut out of the photo and straightened: the part of it
// kPaperInset inside its corners, at most kPaperLongest pixels long. What
// lies beyond the photo's edge (paper running off it) is clear, which
// counts as white.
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
