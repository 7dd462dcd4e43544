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
// Where fitting leaves white bands beside a line drawing, the drawing's edge
// would no longer close the shapes it cut (a jigsaw's edge pieces would leak
// into the band and merge). So on each side with a band where the drawing's
// lines reach its edge, a black line is drawn along that edge, just outside
// the image, closing those shapes as the picture's edge closed them; a band
// too thin to be a region of its own (under 4 pixels) is filled black. A
// side no line reaches is left open: nothing there was closed by the edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_io.h"
#include "picture_format.h"

namespace psdf {

// Where a fitted image lies in the picture.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ConvertOptions {
    bool lineart = false;
    bool fit = false;
    bool photo = false;    // line art through the adaptive threshold (implies lineart)
    int threshold = -1;    // 0 to 255: black below it; -1: Otsu's method picks it
    bool frame = true;     // close the drawing's edge beside fitting's bands
};

// The sides of a fitted picture's bands where the drawing's lines reach the
// placed image's edge get a black line, as described above; returns how many.
int close_cut_edges(std::vector<std::uint8_t>& picture, const Placement& placement);

int nearest_colour(Rgb c);
// An RGBA pixel laid over white.
Rgb over_white(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
bool is_dark(Rgb c);

// The image's pixels as colour indexes, same size; line art with the fixed
// mid-grey threshold (black below brightness 128).
std::vector<std::uint8_t> to_indexes(const RgbaImage& image, bool lineart);

Placement fit_placement(int width, int height);

// Scales colour indexes of a width x height image into a 320 x 200 picture as
// described above.
std::vector<std::uint8_t> fit_indexes(const std::vector<std::uint8_t>& indexes, int width, int height);

// The whole conversion. Without fitting an image other than 320 x 200 is
// refused with an Error naming `name`.
std::vector<std::uint8_t> to_picture(const RgbaImage& image, const ConvertOptions& options,
                                     const std::string& name);

}  // namespace psdf
