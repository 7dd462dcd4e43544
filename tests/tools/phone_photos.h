// Photos as a phone takes them of a child's drawing on A4 paper lying
// on a table, drawn by the tests: the paper in perspective, the lens's
// vignette, soft shadows (a phone's, a hand's) falling across it where
// asked, a wood, dark or light table, white, cream, grey, lined or squared
// paper, a pen, felt-tip or pencil line, a disc filled in, sensor noise, and
// the JPEG a phone stores (through libjpeg). Beside each, the same drawing
// clean (black on white, flat), whose page a photo's page is measured
// against: how well their lines agree once the two are aligned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace fixtures {

// kLight: white, as light as white paper; kPale: a pale grey-blue
// laminate; kChecked: a red and white tablecloth.
enum class Table { kWood, kDark, kLight, kPale, kChecked };
enum class Paper { kWhite, kCream, kGrey, kLined, kSquared };
enum class Pen { kPen, kFeltTip, kPencil };

// A soft shadow: a disc of the photo's darkness `strength` (0.4: the light
// there 40 % lower) round the place on the paper (u, v) (0 to 1 across and
// down it; outside the paper too), `radius` and its soft edge `softness`
// wide, in shares of the photo's shorter side.
struct Shadow {
    double u = 0.5, v = 0.5;
    double strength = 0.4;
    double radius = 0.3, softness = 0.05;
};

struct PhonePhoto {
    int width = 1600, height = 1200;
    // How the phone sees the paper, through a lens as wide as a phone's (its
    // focal length 0.75 of the photo's width): turned by `turn` degrees in
    // the picture, tilted `tilt` degrees away at its top and `lean` degrees
    // at its right, its middle at (centre_x, centre_y) in shares of the
    // photo's size, `size` of the photo's width wide when seen square on.
    double turn = 4, tilt = 12, lean = -6;
    double centre_x = 0.5, centre_y = 0.5, size = 0.72;
    Table table = Table::kWood;
    Paper paper = Paper::kWhite;
    Pen pen = Pen::kPen;
    bool filled_disc = false;
    double ink_scale = 1;       // how dark the line is, as a share of its usual darkness
    std::vector<Shadow> shadows;
    double vignette = 0.3;      // the corners this much darker than the middle
    double gradient = 0.1;      // the light this much lower at the right than the left
    double noise = 3;           // the sensor's noise, in levels
    int jpeg_quality = 80;      // 0: no JPEG, the pixels as drawn
    std::uint32_t seed = 7;
};

// The drawing, in paper units (kUnitsWide x kUnitsHigh, A4 lying on its
// side): a house with a door and a window, a sun, a fish, and a disc filled
// in when asked (ink, no region). Its page has eight regions: the wall, the
// roof, the door, the window, the sun, the fish's body and tail, and the
// paper round them.
constexpr int kUnitsWide = 1000, kUnitsHigh = 707;

// The paper's corners in the photo, in its pixels, clockwise from the top left.
void paper_corners(const PhonePhoto& how, double corners[4][2]);

// The photo as a phone stores it: drawn, then through a JPEG of the given
// quality (written and read back with libjpeg in `dir`).
psdf::RgbaImage phone_photo(const PhonePhoto& how, const std::string& dir);

// The drawing clean: black lines on white, flat, `width` pixels wide.
psdf::RgbaImage clean_drawing(const PhonePhoto& how, int width);

// How well a page's lines agree with a reference page's, aligned by the
// shift (up to kMostShift pixels each way) that agrees best: the share of
// the page's ink within kNear pixels of the reference's ink (none stray)
// and of the reference's ink within kNear pixels of the page's (none lost).
constexpr int kMostShift = 6, kNear = 2;
struct Agreement {
    double page_on_reference = 0;  // 1: every black pixel of the page lies on the reference's lines
    double reference_on_page = 0;  // 1: every line of the reference is there
    int dx = 0, dy = 0;            // the shift that aligned them
};
Agreement agreement(const std::vector<std::uint8_t>& page, const std::vector<std::uint8_t>& reference);

}  // namespace fixtures
