// Turning an image into the 320 x 200 colour indexes of a picture.
//
// Transparent pixels are laid over white first. In colour mode each pixel takes
// the nearest of the 16 colours (plain distance in RGB; on a tie the lower
// index). In line-art mode a pixel is black when its brightness (the luminance
// 0.299 R + 0.587 G + 0.114 B, 0 to 255) is below a threshold: the one given,
// or else the one Otsu's method picks from the image's histogram (photo.h).
// In photo mode the threshold follows the light across the image instead
// (an adaptive local mean), and lone specks of ink and paper are cleaned
// before the image is fitted.
//
// Fitting scales the image by one factor to the largest size that fits 320 x 200,
// centred, white around it. Every source pixel belongs to the picture pixel whose
// area holds its centre. A picture pixel is black when its black source pixels
// number at least half the area's width or height (in source pixels): a line
// one source pixel thin, at any angle, leaves that much in at least one of any
// two neighbouring picture pixels it crosses, so outlines stay unbroken and
// closed to the fill however far the image shrinks, while lone flecks go.
// Otherwise a picture pixel takes the colour most of its source pixels have.
// A fitted line drawing then loses the flecks of paper under 12 pixels that
// shrinking leaves where lines meet at a sharp angle: they turn black.
// When the image grows, each picture pixel takes the source pixel under its centre.
//
// Fitting leaves a white margin round the drawing, kDefaultMargin pixels
// unless told otherwise, so that an outline that touches the image's edge, or
// comes within a pixel of it, still has background round it: the background
// stays one region and no passage along the edge is too narrow to fill.
//
// A scene is different: its lines run into the image's edge, which closed
// the shapes they cut (a landscape's hills and sky, a jigsaw's edge pieces).
// A line crosses the edge when the ink that touches it goes on inward as
// one stroke (a sixteenth of the image's shorter side in from the edge, at
// least 4 pixels), touching the edge no longer than that; an object that
// only touches its bounding box curves away from the edge in two strokes, a
// line that lies along the edge touches it all along, and a speck goes
// nowhere. With kSceneCrossings crossings or more the drawing is a
// scene: it fills the picture to its edge (no margin unless one is asked
// for), and each side with a white band beside it gets a black line along
// the image's edge, just outside it, closing those shapes as the picture's
// edge closed them; a band too thin to be a region worth colouring (under
// kThinBlock + 1 pixels) is filled black.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/regions.h"
#include "pagemaker/rgba_image.h"

namespace psdf {

// Where a fitted image lies in the picture.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

constexpr int kDefaultMargin = 4;
constexpr int kMostMargin = 60;
constexpr int kSceneCrossings = 2;
constexpr int kAutoMargin = -1;

struct ConvertOptions {
    bool lineart = false;
    bool fit = false;
    bool photo = false;    // line art through the adaptive threshold (implies lineart and fit)
    int threshold = -1;    // 0 to 255: black below it; -1: Otsu's method picks it
    bool frame = true;     // close a scene's cut edges beside fitting's bands
    int margin = kAutoMargin;  // 0 to kMostMargin; kAutoMargin: as described above
};

// How many lines of a fitted line drawing cross the placed image's edge (as
// described above): ink that touches the edge and goes on inward as as many
// strokes as it touches the edge with, or fewer.
int edge_crossings(const std::vector<std::uint8_t>& picture, const Placement& placement);

// Every side of a fitted picture with a band beside the placed image gets a
// black line just outside the image's edge, as described above; returns how many.
int close_cut_edges(std::vector<std::uint8_t>& picture, const Placement& placement);

int nearest_colour(sdfformat::Rgb c);
// An RGBA pixel laid over white.
sdfformat::Rgb over_white(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
bool is_dark(sdfformat::Rgb c);

// The image's pixels as colour indexes, same size; line art with the fixed
// mid-grey threshold (black below brightness 128).
std::vector<std::uint8_t> to_indexes(const RgbaImage& image, bool lineart);

// The largest size in proportion that fits 320 x 200 less `margin` pixels on
// every side, centred.
Placement fit_placement(int width, int height, int margin = 0);

// Scales colour indexes of a width x height image into a 320 x 200 picture as
// described above, at `placement`.
std::vector<std::uint8_t> fit_indexes(const std::vector<std::uint8_t>& indexes, int width, int height,
                                      const Placement& placement);

// The whole conversion. Without fitting an image other than 320 x 200 is
// refused with an Error naming `name`. A photo (options.photo) is always
// fitted: the paper found in it is cut out, straightened and freed of its
// printed lines first (paper.h). What the conversion noticed that may spoil
// the page (a photo's lines too faint, almost no ink) goes to `warnings`.
std::vector<std::uint8_t> to_picture(const RgbaImage& image, const ConvertOptions& options,
                                     const std::string& name, std::vector<std::string>* warnings = nullptr);

}  // namespace psdf
