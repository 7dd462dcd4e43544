// Drawing phone photos of paper with a drawing on it (see paper_photos.h).
#include "paper_photos.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fixtures {

// The corners' equations solved by Gaussian elimination.
Matrix photo_to_paper(const double corners[4][2]) {
    // Corners come in the order top left, top right, bottom right, bottom left; another order
    // would mirror or twist the paper.
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    double m[8][9] = {};
    for (int k = 0; k < 4; ++k) {
        const double x = corners[k][0], y = corners[k][1], u = square[k][0], v = square[k][1];
        // From u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), multiplied out to be linear in h. Each
        // corner gives two such rows, so four corners settle the eight unknowns.
        const double row_u[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        const double row_v[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
        std::copy(row_u, row_u + 9, m[2 * k]);
        std::copy(row_v, row_v + 9, m[2 * k + 1]);
    }
    for (int c = 0; c < 8; ++c) {
        // The swap is needed even for ordinary corners: row 1 starts with three zeros, so without
        // it column 1 would divide by zero.
        int pivot = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
        std::swap(m[c], m[pivot]);
        // Clearing the rows above the pivot as well as below leaves a diagonal matrix, so each
        // unknown is then a single division.
        for (int r = 0; r < 8; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 9; ++k) m[r][k] -= f * m[c][k];
        }
    }
    Matrix h{};
    for (int k = 0; k < 8; ++k) h[k] = m[k][8] / m[k][k];
    h[8] = 1;
    return h;
}

namespace {


double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    // Clamping t to the segment gives it round ends, which lets strokes meeting at a corner join
    // without a gap. The two ends must differ, or this divides zero by zero.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Whether paper point (x, y), in paper units, is on a line of the drawing.
bool on_drawing(double x, double y) {
    constexpr double half = 3;
    auto box = [&](double x0, double y0, double x1, double y1) {
        return segment_distance(x, y, x0, y0, x1, y0) < half || segment_distance(x, y, x1, y0, x1, y1) < half ||
               segment_distance(x, y, x1, y1, x0, y1) < half || segment_distance(x, y, x0, y1, x0, y0) < half;
    };
    // The wall's top at 240 is a multiple of 40, so it lies along a rule when the spacing is 40.
    // It also closes the roof's triangle.
    const bool wall = box(170, 240, 430, 430);
    const bool roof = segment_distance(x, y, 170, 240, 300, 120) < half || segment_distance(x, y, 300, 120, 430, 240) < half;
    const bool door = box(270, 320, 330, 430);
    const bool window = box(355, 270, 405, 310);
    const bool sun = std::fabs(std::hypot(x - 600, y - 150) - 60) < half;
    return wall || roof || door || window || sun;
}

}  // namespace

psdf::RgbaImage paper_photo(const PaperPhoto& how) {
    psdf::RgbaImage img;
    img.width = how.width;
    img.height = how.height;
    // Sets alpha to opaque for good; the loop below writes only the three colour bytes.
    img.rgba.assign(4 * static_cast<std::size_t>(how.width) * how.height, 255);
    const Matrix h = photo_to_paper(how.corners);
    std::uint32_t seed = 2024;
    auto grain = [&]() {
        seed = seed * 1664525u + 1013904223u;
        // A grain of 3 gives whole steps from -3 to 3. The shift leaves 24 bits, so the int is
        // never negative. The fixed seed makes every run draw the same photo.
        return how.grain == 0 ? 0.0 : static_cast<double>(static_cast<int>(seed >> 8) % (2 * how.grain + 1) - how.grain);
    };
    for (int py = 0; py < how.height; ++py)
        for (int px = 0; px < how.width; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            const double w = h[6] * x + h[7] * y + h[8];
            const double u = (h[0] * x + h[1] * y + h[2]) / w, v = (h[3] * x + h[4] * y + h[5]) / w;
            Colour c = how.table_colour;
            // Without a table the paper goes on past its corners, which then set only the scale
            // and slant of what is drawn on it.
            if (!how.table || (u >= 0 && u < 1 && v >= 0 && v < 1)) {
                const double sx = u * kPaperUnitsWide, sy = v * kPaperUnitsHigh;
                c = how.paper;
                // With a spacing of 26 the first rule covers 26 to 28.5. The second test also
                // keeps out negative positions, whose fmod is below 2.5 too.
                const bool rule = how.ruled > 0 && ((std::fmod(sy, how.ruled) < 2.5 && sy > how.ruled) ||
                                                    (how.squared && std::fmod(sx, how.ruled) < 2.5 && sx > how.ruled));
                if (rule && how.grey_rules)
                    c = {c.r * 0.8, c.g * 0.8, c.b * 0.8};
                else if (rule)
                    c = {c.r * 0.62, c.g * 0.78, c.b * 0.97};  // a light blue rule
                if (how.margin_line && sx >= 70 && sx < 74) c = {215, 70, 80};
                if (how.drawing && on_drawing(sx, sy)) {
                    const double keep = std::max(0.0, 1 - how.ink / 238.0);
                    // Starts from the bare paper, not c, so a stroke crossing a rule looks the
                    // same as elsewhere.
                    c = {how.paper.r * keep, how.paper.g * keep, how.paper.b * keep};
                }
            }
            // The light dims a little towards the right, and in a shadow.
            double light = 1.0 - 0.12 * px / how.width;
            // A soft edge centred 70% of the way across: the factor is near 1 at the left, 0.675
            // at the centre and about 0.36 at the right.
            if (how.shadow) light *= 0.35 + 0.65 / (1 + std::exp((static_cast<double>(px) / how.width - 0.7) * 15));
            std::uint8_t* p = &img.rgba[4 * (static_cast<std::size_t>(py) * how.width + px)];
            // One value for all three channels, so the grain changes brightness and not hue.
            const double g = grain();
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r * light + g, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g * light + g, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b * light + g, 0.0, 255.0));
        }
    return img;
}

}  // namespace fixtures
