// Drawing the phone photos of phone_photos.h, and measuring a page against
// its clean drawing's.
#include "phone_photos.h"
#include "paper_photos.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "fixtures.h"
#include "images/image_input.h"
#include "format/picture.h"

namespace fixtures {

namespace {

// Renders a synthetic phone photo by working backwards from each photo pixel to the paper, and
// scores how well two finished pages agree. The corners from a pinhole camera fix the projective
// map; every pixel is then coloured as paper or table, dimmed by the light, given noise and, when
// asked, passed through a JPEG file. The photo and the clean reference share one distance function
// and one pen width, so they show the same drawing. The scoring stands apart from the rendering:
// it takes two pages of palette values and searches small shifts for the best match.
struct Rgbf {
    double r, g, b;
};

// Projects the point onto the line and clamps t to 0 to 1, so past either end the distance is to
// that end and strokes get round caps. The two ends must differ, since the division is by the
// squared length.
double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Measures to the outline, not the area: a point well inside the box is still far from it, which
// keeps the wall, door and window unfilled.
double box_distance(double x, double y, double x0, double y0, double x1, double y1) {
    return std::min({segment_distance(x, y, x0, y0, x1, y0), segment_distance(x, y, x1, y0, x1, y1),
                     segment_distance(x, y, x1, y1, x0, y1), segment_distance(x, y, x0, y1, x0, y0)});
}

// How far paper point (x, y) lies from the drawing's nearest line, in paper
// units; a point inside the filled disc is at 0 - its depth.
double drawing_distance(double x, double y, bool disc) {
    // The guards below skip shapes too far off to matter, and 1e9 then stands for no line near.
    // Each guard leaves at least 15 units round its shape, which must stay more than the half pen
    // width plus the soft edge, or strokes would be cut off.
    double d = 1e9;
    if (x > 100 && x < 500 && y > 140 && y < 640) {
        d = std::min(d, box_distance(x, y, 150, 330, 450, 600));                      // the wall
        d = std::min(d, segment_distance(x, y, 130, 330, 300, 170));                  // the roof
        d = std::min(d, segment_distance(x, y, 300, 170, 470, 330));
        d = std::min(d, segment_distance(x, y, 130, 330, 470, 330));
        d = std::min(d, box_distance(x, y, 270, 450, 340, 600));                      // the door
        d = std::min(d, box_distance(x, y, 370, 390, 430, 450));                      // the window
    }
    if (x > 680 && x < 880 && y > 70 && y < 270) d = std::min(d, std::fabs(std::hypot(x - 780, y - 170) - 80));
    if (x > 580 && x < 940 && y > 390 && y < 550) {
        // The fish: an ellipse, and a tail whose lines start inside it.
        const double ex = (x - 720) / 120, ey = (y - 470) / 60;
        // Dividing f by the length of its gradient gives a first-order distance, good near the
        // curve: at (846, 470) f is 0.1025 and the gradient 0.0175, so 5.9 for a true 6. At the
        // centre the gradient is 0, and the floor of 1e-9 turns that into a very large distance.
        const double f = ex * ex + ey * ey - 1;
        const double grad = 2 * std::hypot(ex / 120, ey / 60);
        d = std::min(d, std::fabs(f) / std::max(1e-9, grad));
        d = std::min(d, segment_distance(x, y, 825, 470, 920, 410));
        d = std::min(d, segment_distance(x, y, 825, 470, 920, 530));
        d = std::min(d, segment_distance(x, y, 920, 410, 920, 530));
    }
    // Unlike the outlines this distance is signed, down to -45 at the centre, so the whole disc
    // falls within the pen's half width and is inked solid.
    if (disc && x > 500 && x < 620 && y > 560 && y < 680) d = std::min(d, std::hypot(x - 560, y - 620) - 45);
    return d;
}

double half_width(Pen pen) { return pen == Pen::kFeltTip ? 5.5 : 2.8; }


// Where paper point (u, v) (0 to 1) lies in the photo: the map's inverse,
// found by a few steps of Newton's method from the corners' blend.
void paper_to_photo(const Matrix& h, const double corners[4][2], double u, double v, double& x, double& y) {
    // The blend is exact at the corners but ignores perspective between them, so it only serves as
    // the starting point. It also extends to u and v outside 0 to 1, as a shadow beside the paper
    // needs.
    x = (1 - u) * (1 - v) * corners[0][0] + u * (1 - v) * corners[1][0] + u * v * corners[2][0] + (1 - u) * v * corners[3][0];
    y = (1 - u) * (1 - v) * corners[0][1] + u * (1 - v) * corners[1][1] + u * v * corners[2][1] + (1 - u) * v * corners[3][1];
    for (int step = 0; step < 20; ++step) {
        const double e = 1e-3;
        auto map = [&](double px, double py, double& mu, double& mv) {
            const double w = h[6] * px + h[7] * py + h[8];
            mu = (h[0] * px + h[1] * py + h[2]) / w;
            mv = (h[3] * px + h[4] * py + h[5]) / w;
        };
        double mu, mv, ux, vx, uy, vy;
        map(x, y, mu, mv);
        map(x + e, y, ux, vx);
        map(x, y + e, uy, vy);
        // The slopes of u and v along x and y, from forward differences a thousandth of a pixel
        // long; the step below solves this 2 by 2 system for the move that cancels du and dv.
        const double a = (ux - mu) / e, b = (uy - mu) / e, c = (vx - mv) / e, d = (vy - mv) / e;
        const double det = a * d - b * c;
        // A nearly singular system would throw the point far away, so the last estimate is kept.
        // For paper about 1150 by 810 pixels the determinant is near 1e-6, far above this limit.
        if (std::fabs(det) < 1e-12) break;
        const double du = u - mu, dv = v - mv;
        x += (d * du - b * dv) / det;
        y += (-c * du + a * dv) / det;
    }
}

Rgbf paper_colour(Paper p) {
    switch (p) {
        case Paper::kCream: return {242, 228, 195};
        case Paper::kGrey: return {178, 178, 174};
        default: return {240, 240, 236};
    }
}

}  // namespace

// Works in paper widths with the camera at the origin, y down and z away from it. The paper is
// rotated about its own middle before being shifted and pushed back, so its middle lands exactly
// at (centre_x, centre_y) whatever the angles.
void paper_corners(const PhonePhoto& how, double corners[4][2]) {
    const double deg = 3.14159265358979323846 / 180;
    const double f = 0.75 * how.width;
    const double a = 1.0, b = static_cast<double>(kUnitsHigh) / kUnitsWide;
    // Seen square on, a width of 1 at this distance spans f / distance pixels: with width 1600 and
    // size 0.72, f is 1200 and the distance 1.042, giving 1152 pixels.
    const double distance = f * a / (how.size * how.width);
    const double ct = std::cos(how.turn * deg), st = std::sin(how.turn * deg);
    const double ca = std::cos(how.tilt * deg), sa = std::sin(how.tilt * deg);
    const double cb = std::cos(how.lean * deg), sb = std::sin(how.lean * deg);
    const double shift_x = (how.centre_x - 0.5) * how.width * distance / f;
    const double shift_y = (how.centre_y - 0.5) * how.height * distance / f;
    const double at[4][2] = {{-a / 2, -b / 2}, {a / 2, -b / 2}, {a / 2, b / 2}, {-a / 2, b / 2}};
    for (int k = 0; k < 4; ++k) {
        // Turned in its plane, tilted about its across line, leant about its up line.
        double x = at[k][0] * ct - at[k][1] * st, y = at[k][0] * st + at[k][1] * ct, z = 0;
        // Both results need the old y and z, so they go through temporaries; the same holds for x2
        // and z2.
        const double y1 = y * ca - z * sa, z1 = y * sa + z * ca;
        y = y1;
        z = z1;
        const double x2 = x * cb + z * sb, z2 = -x * sb + z * cb;
        x = x2;
        z = z2;
        x += shift_x;
        y += shift_y;
        // z must stay positive for the division below. The distance is 0.75 / size and no corner
        // lies more than about 0.61 from the middle, so sizes up to about 1.2 keep it so.
        z += distance;
        corners[k][0] = how.width / 2.0 + f * x / z;
        corners[k][1] = how.height / 2.0 + f * y / z;
    }
}

psdf::RgbaImage phone_photo(const PhonePhoto& how, const std::string& dir) {
    const int W = how.width, H = how.height;
    double corners[4][2];
    paper_corners(how, corners);
    const Matrix h = photo_to_paper(corners);
    const double shorter = std::min(W, H);
    struct PlacedShadow {
        double x, y, radius, soft, strength;
    };
    // A shadow's place follows the paper, but its radius and softness are scaled to the photo, so
    // it stays a round disc however the paper is tilted.
    std::vector<PlacedShadow> shadows;
    for (const Shadow& s : how.shadows) {
        double x, y;
        paper_to_photo(h, corners, s.u, s.v, x, y);
        shadows.push_back({x, y, s.radius * shorter, s.softness * shorter, s.strength});
    }
    // Sheet units a photo pixel spans, about.
    const double paper_px = std::hypot(corners[1][0] - corners[0][0], corners[1][1] - corners[0][1]);
    // Measured along the top edge and used for the whole photo, so the one-pixel soft edges are
    // approximate where perspective changes the scale.
    const double unit_per_px = kUnitsWide / paper_px;
    const Rgbf paper = paper_colour(how.paper);
    const Rgbf ink = how.pen == Pen::kFeltTip ? Rgbf{25, 60, 40} : Rgbf{35, 35, 55};
    // The xorshift below would stay at 0 for ever if started there; adding 1 keeps seed 0 from
    // doing so. The same settings give the same photo.
    std::uint32_t seed = how.seed * 2654435761u + 1;
    auto random = [&]() {  // 0 to 1
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed & 0xFFFFFF) / 16777216.0;
    };
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(W) * H);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const double w = h[6] * x + h[7] * y + h[8];
            const double u = (h[0] * x + h[1] * y + h[2]) / w, v = (h[3] * x + h[4] * y + h[5]) / w;
            Rgbf c{0, 0, 0};
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                const double sx = u * kUnitsWide, sy = v * kUnitsHigh;
                c = paper;
                // Printed lines, a little soft.
                auto printed = [&](double along, double spacing, double width) {
                    // Lines lie at multiples of the spacing, and d is the distance to the nearer
                    // one: with spacing 28, 27 gives d = 1. Coverage is one half exactly at the
                    // line's edge and fades over one pixel.
                    const double m = std::fmod(along, spacing);
                    const double d = std::min(m, spacing - m);
                    return std::clamp((width / 2 - d) / unit_per_px + 0.5, 0.0, 1.0);
                };
                double rule = 0;
                // These are factors on the paper's colour, not levels: white paper's red of 240
                // becomes about 149 under a full rule, while its blue barely drops.
                Rgbf rule_colour{0.62, 0.76, 0.96};
                if (how.paper == Paper::kLined && sy > 60) rule = printed(sy, 28, 2.2);
                if (how.paper == Paper::kSquared) {
                    // Taking the larger, not the sum, keeps the crossings no darker than the
                    // lines.
                    rule = std::max(printed(sy, 18, 1.6), printed(sx, 18, 1.6));
                    rule_colour = {0.8, 0.84, 0.92};
                }
                if (rule > 0) {
                    c.r *= 1 - rule * (1 - rule_colour.r);
                    c.g *= 1 - rule * (1 - rule_colour.g);
                    c.b *= 1 - rule * (1 - rule_colour.b);
                }
                if (how.paper == Paper::kLined) {
                    const double margin = std::clamp((1.5 - std::fabs(sx - 90)) / unit_per_px + 0.5, 0.0, 1.0);
                    c = {c.r + margin * (215 - c.r), c.g + margin * (80 - c.g), c.b + margin * (90 - c.b)};
                }
                const double d = drawing_distance(sx, sy, how.filled_disc);
                const double cover =
                    how.ink_scale * std::clamp((half_width(how.pen) - d) / unit_per_px + 0.5, 0.0, 1.0);
                if (cover > 0) {
                    if (how.pen == Pen::kPencil) {
                        // Graphite: grey, and patchy along the line.
                        const double dark = 0.5 + 0.2 * random();
                        // Graphite multiplies what lies beneath, so printed rules show through it;
                        // full cover leaves 30 to 50 % of the light. The other pens blend towards
                        // a fixed ink and hide the rules.
                        c = {c.r * (1 - cover * dark), c.g * (1 - cover * dark), c.b * (1 - cover * dark * 0.95)};
                    } else {
                        c = {c.r + cover * (ink.r - c.r), c.g + cover * (ink.g - c.g), c.b + cover * (ink.b - c.b)};
                    }
                }
            } else {
                switch (how.table) {
                    case Table::kWood: {
                        // Bands about 35 pixels apart, bent by the inner sine. The figures are in
                        // pixels, so the grain does not grow with the photo.
                        const double grain = std::sin((y + 14 * std::sin(x / 130.0)) / 5.5) * 0.5 + 0.5;
                        const double k = 0.78 + 0.16 * grain + 0.06 * random();
                        c = {150 * k, 100 * k, 62 * k};
                        break;
                    }
                    case Table::kDark: c = {48, 44, 42}; break;
                    case Table::kLight: c = {236, 236, 233}; break;
                    case Table::kPale: c = {196, 204, 212}; break;
                    case Table::kChecked: {
                        const int check = static_cast<int>(std::floor(x / (0.06 * W))) + static_cast<int>(std::floor(y / (0.06 * W)));
                        c = check % 2 ? Rgbf{190, 40, 45} : Rgbf{242, 242, 238};
                        break;
                    }
                }
            }
            // The light: the lens's fall-off, a lamp to the left, the shadows.
            const double rx = (x - W / 2.0) / (W / 2.0), ry = (y - H / 2.0) / (H / 2.0);
            // The squared radii add up to 2 in a corner, hence the halving: vignette 0.3 leaves
            // 0.7 of the light there and 0.85 at an edge's middle.
            double light = (1 - how.vignette * (rx * rx + ry * ry) / 2) * (1 - how.gradient * x / W);
            for (const PlacedShadow& s : shadows) {
                const double d = std::hypot(x - s.x, y - s.y);
                // A logistic edge: nearly the full strength inside, half of it at the radius,
                // fading over about the soft width. Overlapping shadows multiply, so the light
                // never goes negative for strengths up to 1.
                light *= 1 - s.strength / (1 + std::exp((d - s.radius) / (s.soft / 4)));
            }
            // Three uniform draws approximate a bell curve with a standard deviation of how.noise
            // levels and a reach of three times that. One value serves all three channels, so the
            // noise changes brightness, not hue.
            const double n = how.noise * (random() + random() + random() - 1.5) * 2;
            std::uint8_t* o = &rgb[3 * (static_cast<std::size_t>(py) * W + px)];
            o[0] = static_cast<std::uint8_t>(std::clamp(c.r * light + n, 0.0, 255.0));
            o[1] = static_cast<std::uint8_t>(std::clamp(c.g * light + n, 0.0, 255.0));
            o[2] = static_cast<std::uint8_t>(std::clamp(c.b * light + n, 0.0, 255.0));
        }
    if (how.jpeg_quality > 0) {
        // The name depends on the seed alone, so a later photo with the same seed in the same
        // directory overwrites this file; it is read back at once.
        const std::string path = dir + "/phone-" + std::to_string(how.seed) + ".jpg";
        write_jpeg(path, W, H, rgb, 3, how.jpeg_quality);
        return psdf::read_image(path);
    }
    psdf::RgbaImage img;
    img.width = W;
    img.height = H;
    img.rgba.resize(4 * static_cast<std::size_t>(W) * H);
    for (std::size_t k = 0; k < static_cast<std::size_t>(W) * H; ++k) {
        img.rgba[4 * k] = rgb[3 * k];
        img.rgba[4 * k + 1] = rgb[3 * k + 1];
        img.rgba[4 * k + 2] = rgb[3 * k + 2];
        img.rgba[4 * k + 3] = 255;
    }
    return img;
}

psdf::RgbaImage clean_drawing(const PhonePhoto& how, int width) {
    psdf::RgbaImage img;
    img.width = width;
    // Whole-number division rounds down: 1200 wide gives 848 high. Both axes still use the one
    // scale below, so the shapes are not stretched.
    img.height = width * kUnitsHigh / kUnitsWide;
    img.rgba.assign(4 * static_cast<std::size_t>(img.width) * img.height, 255);
    const double unit_per_px = static_cast<double>(kUnitsWide) / width;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const double d = drawing_distance((x + 0.5) * unit_per_px, (y + 0.5) * unit_per_px, how.filled_disc);
            if (d < half_width(how.pen)) {
                std::uint8_t* p = &img.rgba[4 * (static_cast<std::size_t>(y) * img.width + x)];
                p[0] = p[1] = p[2] = 0;
            }
        }
    return img;
}

// Both pages must hold kWidth x kHeight values. Tries all 169 shifts and rates each in both
// directions, since stray ink and lost lines show up in different shares.
Agreement agreement(const std::vector<std::uint8_t>& page, const std::vector<std::uint8_t>& reference) {
    const int W = sdfformat::kWidth, H = sdfformat::kHeight;
    auto near_of = [&](const std::vector<std::uint8_t>& p) {
        std::vector<std::uint8_t> near(p.size(), 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (p[static_cast<std::size_t>(y) * W + x] != sdfformat::kBlack) continue;
                for (int dy = -kNear; dy <= kNear; ++dy)
                    for (int dx = -kNear; dx <= kNear; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < W && ny < H) near[static_cast<std::size_t>(ny) * W + nx] = 1;
                    }
            }
        return near;
    };
    // Thickening the ink once, before the search, turns each nearness test into a single lookup at
    // every shift.
    const auto near_page = near_of(page), near_reference = near_of(reference);
    Agreement best;
    // Below any real score, so even a blank page, which scores 0, sets a result.
    double best_score = -1;
    for (int dy = -kMostShift; dy <= kMostShift; ++dy)
        for (int dx = -kMostShift; dx <= kMostShift; ++dx) {
            // The page moved by (dx, dy) over the reference.
            long ink = 0, on = 0, ref_ink = 0, found = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // With dx = 3, reference column 10 is compared with page column 7. Page ink
                    // shifted outside the reference is not counted at all, while reference ink
                    // with no page pixel under it counts as lost.
                    const int sx = x - dx, sy = y - dy;  // the page's pixel under reference pixel (x, y)
                    const bool inside = sx >= 0 && sy >= 0 && sx < W && sy < H;
                    const std::size_t r = static_cast<std::size_t>(y) * W + x;
                    const std::size_t s = inside ? static_cast<std::size_t>(sy) * W + sx : 0;
                    if (inside && page[s] == sdfformat::kBlack) {
                        ++ink;
                        on += near_reference[r];
                    }
                    if (reference[r] == sdfformat::kBlack) {
                        ++ref_ink;
                        found += inside && near_page[s];
                    }
                }
            const double a = ink ? static_cast<double>(on) / ink : 0;
            const double b = ref_ink ? static_cast<double>(found) / ref_ink : 0;
            // The weaker share decides, so a shift cannot win by suiting one direction only: 0.98
            // and 0.80 lose to 0.90 and 0.85. On a tie the first shift tried stays.
            if (std::min(a, b) > best_score) {
                best_score = std::min(a, b);
                best = {a, b, dx, dy};
            }
        }
    return best;
}

}  // namespace fixtures
