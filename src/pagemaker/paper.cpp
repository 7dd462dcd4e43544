// Cutting the paper out of a photo and straightening it, and taking the
// paper's printed lines away from the drawing's.
#include "pagemaker/paper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/components.h"
#include "pagemaker/convert.h"
#include "pagemaker/light.h"
#include "pagemaker/photo.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// How coloured a printed line's ink is, at least, next to the paper's colour
// (in hundredths of its brightness): grey ink under the same light is 0 to 5.
constexpr int kColouredLine = 12;
// Ink this much darker than a printed line it lies on is the drawing's.
constexpr int kDarkerInk = 40;

// The longest side of the small copy the paper is looked for in.
constexpr int kLookSide = 500;
// A step in the light's logarithm this large between a pixel's two
// neighbours, and most of the change over three pixels either way, is the
// paper's edge: paper a tenth brighter or darker than the table, while a
// shadow's soft edge or the light's fall-off is a slope, however deep.
constexpr float kOutlineStep = 0.1F;

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of `points`, anticlockwise on paper (Andrew's monotone chain).
std::vector<Point> hull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3) return points;
    std::vector<Point> h(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p) <= 0) --k;
        h[k++] = p;
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
        h[k++] = points[i];
    }
    h.resize(k - 1);
    return h;
}

double area(const Point* q, int n) {
    double a = 0;
    for (int k = 0; k < n; ++k) a += q[k].x * q[(k + 1) % n].y - q[(k + 1) % n].x * q[k].y;
    return std::fabs(a) / 2;
}

// The quadrilateral of the largest area with its corners among the hull's
// points `around` (in order round it): for each pair of opposite corners,
// the farthest point on either side of the line between them.
bool largest_quadrilateral(const std::vector<Point>& around, Point* quad) {
    const int n = static_cast<int>(around.size());
    double best = 0;
    for (int i = 0; i < n; ++i)
        for (int k = i + 2; k < n; ++k) {
            double left = 0, right = 0;
            int j = -1, l = -1;
            for (int m = i + 1; m < k; ++m) {
                const double a = std::fabs(cross(around[i], around[k], around[m]));
                if (a > left) { left = a; j = m; }
            }
            for (int m = k + 1; m < n + i; ++m) {
                const double a = std::fabs(cross(around[i], around[k], around[m % n]));
                if (a > right) { right = a; l = m % n; }
            }
            if (j < 0 || l < 0 || left + right <= best) continue;
            best = left + right;
            quad[0] = around[i];
            quad[1] = around[j];
            quad[2] = around[k];
            quad[3] = around[l];
        }
    return best > 0;
}

// The projective map of the unit square onto a quadrilateral: (0, 0), (1, 0),
// (1, 1) and (0, 1) go to its corners in turn.
struct SquareToQuad {
    double a, b, c, d, e, f, g, h;
    explicit SquareToQuad(const Point* q) {
        const double sx = q[0].x - q[1].x + q[2].x - q[3].x, sy = q[0].y - q[1].y + q[2].y - q[3].y;
        const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
        const double den = dx1 * dy2 - dx2 * dy1;
        g = h = 0;
        if (std::fabs(den) > 1e-9) {
            g = (sx * dy2 - dx2 * sy) / den;
            h = (dx1 * sy - sx * dy1) / den;
        }
        a = q[1].x - q[0].x + g * q[1].x;
        b = q[3].x - q[0].x + h * q[3].x;
        c = q[0].x;
        d = q[1].y - q[0].y + g * q[1].y;
        e = q[3].y - q[0].y + h * q[3].y;
        f = q[0].y;
    }
    Point operator()(double u, double v) const {
        const double w = g * u + h * v + 1;
        return {(a * u + b * v + c) / w, (d * u + e * v + f) / w};
    }
};

// The paper's own width over its height, from its corners in the photo
// (clockwise from the top left) seen through a lens whose middle is at
// (cx, cy): a rectangle seen in perspective tells the lens's focal length
// and its own proportions (Zhang and He's whiteboard method). 0 when the
// photo was taken square on, or the corners fit no lens, so that the
// sides' lengths as seen have to do.
double paper_proportions(const Point* q, double cx, double cy) {
    using V = std::array<double, 3>;
    auto crossv = [](const V& a, const V& b) {
        return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto dot = [](const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const V m1{q[0].x, q[0].y, 1}, m2{q[1].x, q[1].y, 1}, m3{q[3].x, q[3].y, 1}, m4{q[2].x, q[2].y, 1};
    const double k2 = dot(crossv(m1, m4), m3) / dot(crossv(m2, m4), m3);
    const double k3 = dot(crossv(m1, m4), m2) / dot(crossv(m3, m4), m2);
    V n2, n3;
    for (int i = 0; i < 3; ++i) {
        n2[i] = k2 * m2[i] - m1[i];
        n3[i] = k3 * m3[i] - m1[i];
    }
    // Square on, the sides stay parallel: nothing to tell the lens by.
    const double scale = std::max(std::fabs(n2[0]) + std::fabs(n2[1]), std::fabs(n3[0]) + std::fabs(n3[1]));
    if (std::fabs(n2[2] * n3[2]) * scale * scale < 1e-3 * std::fabs(n2[0] * n3[0] + n2[1] * n3[1]) || n2[2] * n3[2] == 0)
        return 0;
    const double f2 = -((n2[0] * n3[0] - (n2[0] * n3[2] + n2[2] * n3[0]) * cx + n2[2] * n3[2] * cx * cx) +
                        (n2[1] * n3[1] - (n2[1] * n3[2] + n2[2] * n3[1]) * cy + n2[2] * n3[2] * cy * cy)) /
                      (n2[2] * n3[2]);
    const double longest = 2 * std::max(cx, cy);
    if (!(f2 > 0.09 * longest * longest) || f2 > 25 * longest * longest) return 0;
    const double f = std::sqrt(f2);
    auto seen = [&](const V& n) {
        const double a = (n[0] - cx * n[2]) / f, b = (n[1] - cy * n[2]) / f;
        return a * a + b * b + n[2] * n[2];
    };
    const double r2 = seen(n2) / seen(n3);
    if (!(r2 > 0)) return 0;
    return std::sqrt(r2);
}

}  // namespace

Paper find_paper(const RgbaImage& photo) {
    Paper paper;
    const int w = photo.width, h = photo.height;
    const int f = std::max(1, (std::max(w, h) + kLookSide - 1) / kLookSide);
    const Grey small = luminance_of(shrink_by(photo, f));
    const int sw = small.width, sh = small.height;
    if (sw < 16 || sh < 16) return paper;
    const std::size_t n = static_cast<std::size_t>(sw) * sh;
    // The light with the drawing's lines taken out: what is left is paper,
    // table, shadows, and filled areas wider than the window.
    const Grey light = closing(small, (std::max(sw, sh) / 60) | 1);
    // The paper's outline: a step in the light's logarithm, which is the
    // paper's brightness over the table's whatever the light falling on
    // both (a shadow over the paper's edge dims both sides alike), while a
    // shadow's soft edge or a lens's fall-off climbs too slowly to count.
    std::array<float, 256> log_of{};
    for (int v = 0; v < 256; ++v) log_of[v] = std::log(static_cast<float>(v) + 4.0F);
    Grey edge{sw, sh, std::vector<std::uint8_t>(n, 0)};
    long edges = 0;
    // A step, not a slope: the change across a pixel's two neighbours is
    // well above the change just beyond them on either side (a slope
    // changes as much there; a shadow's edge crossing the paper's edge
    // only tilts the step).
    auto step = [&](int far_a, int a, int b, int far_b) {
        auto lg = [&](int v) { return log_of[static_cast<std::size_t>(v)]; };
        const float near = std::fabs(lg(b) - lg(a));
        const float beyond = std::max(std::fabs(lg(a) - lg(far_a)), std::fabs(lg(far_b) - lg(b)));
        return near > kOutlineStep && 2 * near >= 3 * beyond;
    };
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int xl = std::max(0, x - 1), xr = std::min(sw - 1, x + 1);
            const int yu = std::max(0, y - 1), yd = std::min(sh - 1, y + 1);
            const int xfl = std::max(0, x - 3), xfr = std::min(sw - 1, x + 3);
            const int yfu = std::max(0, y - 3), yfd = std::min(sh - 1, y + 3);
            if (step(light.at(xfl, y), light.at(xl, y), light.at(xr, y), light.at(xfr, y)) ||
                step(light.at(x, yfu), light.at(x, yu), light.at(x, yd), light.at(x, yfd))) {
                edge.v[static_cast<std::size_t>(y) * sw + x] = 255;
                ++edges;
            }
        }
    // Hardly any outline: the photo shows only paper (or paper on a table
    // of the same shade), and the whole of it is taken.
    if (edges < (sw + sh) / 2) {
        paper.only_paper = true;
        return paper;
    }
    // The outline made whole across a pixel's break, then the areas it
    // encloses; the paper is the one that holds the most of the photo's middle.
    Grey wall = dilate(edge, 3);
    // An outline that stops a pixel or two short of the photo's border is
    // carried on to it, so that the table beyond cannot slip round its end.
    constexpr int kReach = 4;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            if (!wall.at(x, y)) continue;
            auto set = [&](int xx, int yy) { wall.v[static_cast<std::size_t>(yy) * sw + xx] = 255; };
            if (x < kReach)
                for (int k = 0; k < x; ++k) set(k, y);
            if (x >= sw - kReach)
                for (int k = x + 1; k < sw; ++k) set(k, y);
            if (y < kReach)
                for (int k = 0; k < y; ++k) set(x, k);
            if (y >= sh - kReach)
                for (int k = y + 1; k < sh; ++k) set(x, k);
        }
    std::vector<int> label;
    const int count = label_components(sw, sh, Joined::kFour, [&](int x, int y) { return wall.at(x, y) == 0; }, label);
    if (count == 0) return paper;
    std::vector<long> middle(static_cast<std::size_t>(count), 0);
    for (int y = sh / 3; y < sh - sh / 3; ++y)
        for (int x = sw / 3; x < sw - sw / 3; ++x) {
            const int l = label[static_cast<std::size_t>(y) * sw + x];
            if (l >= 0) ++middle[static_cast<std::size_t>(l)];
        }
    const int best = static_cast<int>(std::max_element(middle.begin(), middle.end()) - middle.begin());
    // With its holes (a filled-in shape, the outline round it): all that the
    // rest, reached from the photo's border, does not reach.
    std::vector<int> rest;
    const int rests = label_components(sw, sh, Joined::kFour,
                                       [&](int x, int y) { return label[static_cast<std::size_t>(y) * sw + x] != best; }, rest);
    std::vector<std::uint8_t> outside(static_cast<std::size_t>(rests), 0);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            if (x == 0 || y == 0 || x == sw - 1 || y == sh - 1) {
                const int r = rest[static_cast<std::size_t>(y) * sw + x];
                if (r >= 0) outside[static_cast<std::size_t>(r)] = 1;
            }
    long covered = 0, on_border = 0;
    std::vector<Point> outline;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int r = rest[static_cast<std::size_t>(y) * sw + x];
            if (r >= 0 && outside[static_cast<std::size_t>(r)]) continue;
            ++covered;
            const bool border = x == 0 || y == 0 || x == sw - 1 || y == sh - 1;
            on_border += border;
            // The pixel's corners, in the photo's pixels, so that the hull
            // holds the whole area.
            for (int cy = 0; cy <= 1; ++cy)
                for (int cx = 0; cx <= 1; ++cx)
                    outline.push_back({static_cast<double>((x + cx) * f), static_cast<double>((y + cy) * f)});
        }
    // An area that reaches round most of the photo's border is the photo
    // itself (paper with a drawing's filled shape, or a shadow, in it).
    if (on_border > 2 * (sw + sh - 2) * 9 / 10) {
        paper.only_paper = true;
        return paper;
    }
    const std::vector<Point> around = hull(std::move(outline));
    Point quad[4];
    if (around.size() < 4 || !largest_quadrilateral(around, quad)) return paper;
    // Paper, not some other shape: large, and four-cornered (its
    // quadrilateral covers what was found), the area itself filling the
    // quadrilateral, not only its holes (an area that leaked out into the
    // table through a break in the outline, round a tablecloth's squares,
    // holds the table in its holes).
    const double quad_area = area(quad, 4), found_area = static_cast<double>(covered) * f * f;
    const double own_area = static_cast<double>(component_sizes(label, count)[static_cast<std::size_t>(best)]) * f * f;
    if (found_area < 0.12 * w * h || own_area < 0.85 * quad_area || found_area > 1.15 * quad_area) return paper;
    // Its outline runs along the quadrilateral's sides: an area that
    // leaked into the table has an outline of notches and spurs.
    long along = 0, rim = 0;
    auto inside_area = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return false;
        const int r = rest[static_cast<std::size_t>(y) * sw + x];
        return r < 0 || !outside[static_cast<std::size_t>(r)];
    };
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            if (!inside_area(x, y) || x == 0 || y == 0 || x == sw - 1 || y == sh - 1) continue;
            if (inside_area(x - 1, y) && inside_area(x + 1, y) && inside_area(x, y - 1) && inside_area(x, y + 1)) continue;
            ++rim;
            const Point p{(x + 0.5) * f, (y + 0.5) * f};
            double nearest = 1e18;
            for (int k = 0; k < 4; ++k) {
                const Point a = quad[k], b = quad[(k + 1) % 4];
                const double dx = b.x - a.x, dy = b.y - a.y, len2 = std::max(1e-9, dx * dx + dy * dy);
                const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
            }
            along += nearest <= 3.0 * f;
        }
    if (rim == 0 || 100 * along < 85 * rim) return paper;

    // Clockwise on the screen from the corner nearest the photo's top left;
    // each moved out by the outline's own width, which the area lies inside.
    const double mx = (quad[0].x + quad[1].x + quad[2].x + quad[3].x) / 4;
    const double my = (quad[0].y + quad[1].y + quad[2].y + quad[3].y) / 4;
    std::sort(quad, quad + 4, [&](Point p, Point q) { return std::atan2(p.y - my, p.x - mx) < std::atan2(q.y - my, q.x - mx); });
    int first = 0;
    for (int k = 1; k < 4; ++k)
        if (quad[k].x + quad[k].y < quad[first].x + quad[first].y) first = k;
    for (int k = 0; k < 4; ++k) {
        Point c = quad[(first + k) % 4];
        const double dx = c.x - mx, dy = c.y - my, d = std::max(1.0, std::hypot(dx, dy));
        c.x += dx / d * 1.5 * f * std::sqrt(2.0);
        c.y += dy / d * 1.5 * f * std::sqrt(2.0);
        paper.corners[k] = c;
    }
    paper.found = true;
    return paper;
}

RgbaImage straighten(const RgbaImage& photo, const Paper& paper) {
    const Point* q = paper.corners;
    auto length = [](Point p, Point r) { return std::hypot(p.x - r.x, p.y - r.y); };
    const double keep = 1 - 2 * kPaperInset;
    const double width = (length(q[0], q[1]) + length(q[3], q[2])) / 2 * keep;
    const double ratio = paper_proportions(q, photo.width / 2.0, photo.height / 2.0);
    const double height = ratio > 0 ? width / ratio : (length(q[0], q[3]) + length(q[1], q[2])) / 2 * keep;
    const double scale = std::min(1.0, kPaperLongest / std::max(1.0, std::max(width, height)));
    RgbaImage out;
    out.width = std::max(1, static_cast<int>(std::lround(width * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(height * scale)));
    out.rgba.resize(4 * static_cast<std::size_t>(out.width) * out.height);
    const SquareToQuad map(q);
    // Shrinking, each pixel is the mean of a few samples over its area, so
    // a thin line is not skipped between samples.
    const int samples = std::clamp(static_cast<int>(std::ceil(1 / scale)), 1, 3);
    auto sample = [&](double x, double y, double* rgba) {
        if (x < 0 || y < 0 || x > photo.width || y > photo.height) {
            for (int ch = 0; ch < 3; ++ch) rgba[ch] += 255;  // beyond the photo: clear white
            return;
        }
        x = std::clamp(x - 0.5, 0.0, photo.width - 1.0);
        y = std::clamp(y - 0.5, 0.0, photo.height - 1.0);
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, photo.width - 1), y1 = std::min(y0 + 1, photo.height - 1);
        const double fx = x - x0, fy = y - y0;
        auto at = [&](int xx, int yy, int ch) {
            return static_cast<double>(photo.rgba[4 * (static_cast<std::size_t>(yy) * photo.width + xx) + ch]);
        };
        for (int ch = 0; ch < 4; ++ch)
            rgba[ch] += (at(x0, y0, ch) * (1 - fx) + at(x1, y0, ch) * fx) * (1 - fy) +
                        (at(x0, y1, ch) * (1 - fx) + at(x1, y1, ch) * fx) * fy;
    };
    for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i) {
            double rgba[4] = {0, 0, 0, 0};
            for (int sj = 0; sj < samples; ++sj)
                for (int si = 0; si < samples; ++si) {
                    const double u = kPaperInset + (i + (si + 0.5) / samples) / out.width * keep;
                    const double v = kPaperInset + (j + (sj + 0.5) / samples) / out.height * keep;
                    const Point p = map(u, v);
                    sample(p.x, p.y, rgba);
                }
            std::uint8_t* o = &out.rgba[4 * (static_cast<std::size_t>(j) * out.width + i)];
            for (int ch = 0; ch < 4; ++ch)
                o[ch] = static_cast<std::uint8_t>(std::lround(rgba[ch] / (samples * samples)));
        }
    return out;
}

RgbaImage shrink_to_paper_size(const RgbaImage& photo) {
    const int longest = std::max(photo.width, photo.height);
    if (longest <= kPaperLongest) return photo;
    RgbaImage out;
    out.width = std::max(1, static_cast<int>(static_cast<long long>(photo.width) * kPaperLongest / longest));
    out.height = std::max(1, static_cast<int>(static_cast<long long>(photo.height) * kPaperLongest / longest));
    out.rgba.resize(4 * static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * photo.height / out.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * photo.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * photo.width / out.width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * photo.width / out.width));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += photo.rgba[4 * (static_cast<std::size_t>(sy) * photo.width + sx) + ch];
            const std::uint64_t n = static_cast<std::uint64_t>(y1 - y0) * (x1 - x0);
            for (int ch = 0; ch < 4; ++ch)
                out.rgba[4 * (static_cast<std::size_t>(y) * out.width + x) + ch] = static_cast<std::uint8_t>((sum[ch] + n / 2) / n);
        }
    }
    return out;
}

double ink_skew(const std::vector<std::uint8_t>& ink, int width, int height) {
    // At most about 200 000 ink pixels, evenly taken.
    std::vector<std::pair<int, int>> points;
    long total = 0;
    for (auto v : ink) total += v == kBlack;
    if (total == 0) return 0;
    const long every = std::max(1L, total / 200000);
    long seen = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink[static_cast<std::size_t>(y) * width + x] == kBlack && seen++ % every == 0) points.push_back({x, y});
    const double cx = width / 2.0, cy = height / 2.0;
    const int rows = static_cast<int>(std::hypot(width, height)) + 2;
    std::vector<long> count(rows);
    auto score = [&](double degrees) {
        const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), sn = std::sin(a);
        std::fill(count.begin(), count.end(), 0);
        for (const auto& [x, y] : points) {
            const int row = static_cast<int>(std::lround((y - cy) * c - (x - cx) * sn + rows / 2.0));
            if (row >= 0 && row < rows) ++count[row];
        }
        double sum = 0;
        for (long n : count) sum += static_cast<double>(n) * static_cast<double>(n);
        return sum;
    };
    const double level = score(0);
    double best = 0, best_score = level;
    for (double d = -kMostSkew; d <= kMostSkew + 1e-9; d += 0.25) {
        const double sc = score(d);
        if (sc > best_score) {
            best_score = sc;
            best = d;
        }
    }
    // Lines that line up at an angle stand out far above level.
    return best_score > 1.5 * level ? best : 0;
}

RgbaImage rotate(const RgbaImage& image, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), sn = std::sin(a);
    RgbaImage out;
    out.width = std::max(1, static_cast<int>(image.width * std::fabs(c) - image.height * std::fabs(sn)));
    out.height = std::max(1, static_cast<int>(image.height * std::fabs(c) - image.width * std::fabs(sn)));
    out.rgba.resize(4 * static_cast<std::size_t>(out.width) * out.height);
    const double icx = image.width / 2.0, icy = image.height / 2.0, ocx = out.width / 2.0, ocy = out.height / 2.0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The source of each pixel: turned back.
            const double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
            const double sx = std::clamp(dx * c + dy * sn + icx - 0.5, 0.0, image.width - 1.0);
            const double sy = std::clamp(-dx * sn + dy * c + icy - 0.5, 0.0, image.height - 1.0);
            std::uint8_t* o = &out.rgba[4 * (static_cast<std::size_t>(y) * out.width + x)];
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
            const double fx = sx - x0, fy = sy - y0;
            for (int ch = 0; ch < 4; ++ch) {
                auto at = [&](int xx, int yy) {
                    return static_cast<double>(image.rgba[4 * (static_cast<std::size_t>(yy) * image.width + xx) + ch]);
                };
                o[ch] = static_cast<std::uint8_t>(std::lround((at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                                              (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy));
            }
        }
    return out;
}

int remove_ruling(std::vector<std::uint8_t>& ink, const RgbaImage& image) {
    const int w = image.width, h = image.height;
    // The paper's own colour: the mean of what is not ink.
    double paper[3] = {0, 0, 0};
    long papers = 0;
    for (std::size_t k = 0; k < ink.size(); ++k) {
        if (ink[k] == kBlack) continue;
        for (int ch = 0; ch < 3; ++ch) paper[ch] += image.rgba[4 * k + ch];
        ++papers;
    }
    if (papers == 0) return 0;
    for (double& c : paper) c = std::max(1.0, c / static_cast<double>(papers));
    // How coloured a pixel is next to the paper's colour, in hundredths: 0 for
    // grey ink under the same light, far more for a blue or red line.
    auto luminance = [&](std::size_t k) {
        const std::uint8_t* p = &image.rgba[4 * k];
        return static_cast<int>((299L * p[0] + 587L * p[1] + 114L * p[2] + 500) / 1000);
    };
    auto colourful = [&](std::size_t k) {
        double c[3];
        for (int ch = 0; ch < 3; ++ch) c[ch] = image.rgba[4 * k + ch] / paper[ch];
        const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
        return hi <= 0 ? 0 : static_cast<int>(std::min(100.0, 100 * (hi - lo) / hi));
    };

    // The printed lines, found in rows (ruled lines) and in columns (a margin
    // line, squares), then taken away together, so that where two cross
    // neither keeps the other as a stroke of the drawing.
    struct Printed {
        bool across;
        int from, to;  // its rows (or columns), widened by one on either side
        int colour;    // its ink's median colourfulness; -1 for a grey line
        int dark;      // its ink's median brightness
    };
    std::vector<Printed> printed;
    for (const bool across : {true, false}) {
        const int length = across ? w : h, count = across ? h : w;
        auto at = [&](int along, int n) -> std::uint8_t& {
            return across ? ink[static_cast<std::size_t>(n) * w + along] : ink[static_cast<std::size_t>(along) * w + n];
        };
        auto index = [&](int along, int n) {
            return across ? static_cast<std::size_t>(n) * w + along : static_cast<std::size_t>(along) * w + n;
        };
        // How much of each line of pixels has ink within 2 pixels of it
        // (a printed line slightly aslant still counts as one), and how much
        // ink it has itself. A printed line runs nine tenths of the way
        // across or more.
        std::vector<int> cover(count, 0), own(count, 0);
        for (int a = 0; a < length; ++a) {
            int last = -100;
            std::vector<std::uint8_t> near(count, 0);
            for (int n = 0; n < count; ++n)
                if (at(a, n) == kBlack) {
                    ++own[n];
                    for (int m = std::max({0, n - 2, last + 3}); m <= std::min(count - 1, n + 2); ++m) near[m] = 1;
                    last = n;
                }
            for (int n = 0; n < count; ++n) cover[n] += near[n];
        }
        struct Line {
            int from, to;      // its own rows (or columns) of ink
            int colour, dark;  // its ink's median colourfulness and brightness
            bool whole;        // it runs nine tenths of the way across or more
        };
        // A printed line runs across the whole paper; near a dark drawing
        // the threshold may lose pieces of it, so lines across 6 tenths are
        // kept in view, to be taken when they fall in with a family of whole ones.
        auto across_most = [&](int n) { return cover[n] * 10 >= length * 6; };
        std::vector<Line> lines;
        for (int n = 0; n < count;) {
            if (!across_most(n)) {
                ++n;
                continue;
            }
            int end = n, widest = n;
            while (end + 1 < count && across_most(end + 1)) {
                ++end;
                if (cover[end] > cover[widest]) widest = end;
            }
            // A long band is a mass of drawing, not a printed line.
            if (end - n + 1 <= std::max(8, count / 30)) {
                int from = -1, to = -1, fullest = n;
                for (int m = n; m <= end; ++m) {
                    if (own[m] > own[fullest]) fullest = m;
                    if (own[m] * 5 >= length) {
                        if (from < 0) from = m;
                        to = m;
                    }
                }
                if (from < 0) from = to = fullest;
                std::array<int, 101> colours{};
                std::array<int, 256> brightness{};
                int inked = 0;
                for (int m = from; m <= to; ++m)
                    for (int a = 0; a < length; ++a)
                        if (at(a, m) == kBlack) {
                            ++colours[colourful(index(a, m))];
                            ++brightness[luminance(index(a, m))];
                            ++inked;
                        }
                int colour = 0, dark = 0;
                for (int seen = 0; colour < 100 && 2 * (seen += colours[colour]) < inked;) ++colour;
                for (int seen = 0; dark < 255 && 2 * (seen += brightness[dark]) < inked;) ++dark;
                lines.push_back({from, to, colour, dark, cover[widest] * 10 >= length * 9});
            }
            n = end + 1;
        }
        // Evenly spaced whole lines, kRuledLines or more of them: ruled or
        // squared paper. The lines that fall in with their spacing belong
        // to it, whole or not.
        std::vector<std::uint8_t> ruled(lines.size(), 0);
        std::vector<std::size_t> whole;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].whole) whole.push_back(k);
        if (whole.size() >= kRuledLines) {
            std::vector<int> gaps;
            for (std::size_t k = 1; k < whole.size(); ++k) gaps.push_back(lines[whole[k]].from - lines[whole[k - 1]].from);
            std::vector<int> sorted = gaps;
            std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
            const int usual = std::max(1, sorted[sorted.size() / 2]);
            auto even = [&](int g) { return 4 * g >= 3 * usual && 4 * g <= 5 * usual; };
            int regular = 0;
            for (int g : gaps) regular += even(g);
            if (regular + 1 >= kRuledLines) {
                std::vector<int> family;
                for (std::size_t k = 0; k < gaps.size(); ++k)
                    if (even(gaps[k])) {
                        ruled[whole[k]] = ruled[whole[k + 1]] = 1;
                        family.push_back(lines[whole[k]].from);
                        family.push_back(lines[whole[k + 1]].from);
                    }
                // A line some whole number of spaces from a line of the
                // family, give or take a quarter of a space.
                for (std::size_t k = 0; k < lines.size(); ++k)
                    for (int f : family) {
                        const int d = std::abs(lines[k].from - f), spaces = (d + usual / 2) / usual;
                        if (spaces >= 1 && 4 * std::abs(d - spaces * usual) <= usual) ruled[k] = 1;
                    }
            }
        }
        // Ruled lines are printed alike: each takes the family's median
        // colour and brightness, which a drawn line lying along one of them
        // does not sway.
        std::vector<int> colours, darks;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (ruled[k]) {
                colours.push_back(lines[k].colour);
                darks.push_back(lines[k].dark);
            }
        auto median = [](std::vector<int> v) {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        for (std::size_t k = 0; k < lines.size(); ++k) {
            Line l = lines[k];
            if (ruled[k]) {
                l.colour = median(colours);
                l.dark = median(darks);
            }
            if ((l.whole && l.colour >= kColouredLine) || ruled[k])
                printed.push_back({across, std::max(0, l.from - 1), std::min(count - 1, l.to + 1),
                                   l.colour >= kColouredLine ? l.colour : -1, l.dark});
        }
    }
    std::vector<std::uint8_t> on_printed(ink.size(), 0);
    for (const Printed& l : printed)
        for (int m = l.from; m <= l.to; ++m)
            for (int a = 0; a < (l.across ? w : h); ++a)
                on_printed[l.across ? static_cast<std::size_t>(m) * w + a : static_cast<std::size_t>(a) * w + m] = 1;
    std::vector<std::uint8_t> before = ink;
    for (const Printed& l : printed) {
        const int length = l.across ? w : h, count = l.across ? h : w;
        auto index = [&](int along, int n) {
            return l.across ? static_cast<std::size_t>(n) * w + along : static_cast<std::size_t>(along) * w + n;
        };
        // The drawing's ink just beyond the line on either side.
        auto stroke = [&](int along, int n) {
            return n >= 0 && n < count && before[index(along, n)] == kBlack && !on_printed[index(along, n)];
        };
        // Where a stroke of the drawing goes on beyond the printed line, its
        // ink stays: the pixels between its ink on either side, up to a
        // slanting stroke's step of a pixel a row.
        std::vector<int> above(length + 1, 0), below(length + 1, 0);  // running counts
        for (int a = 0; a < length; ++a) {
            above[a + 1] = above[a] + stroke(a, l.from - 1);
            below[a + 1] = below[a] + stroke(a, l.to + 1);
        }
        auto any = [&](const std::vector<int>& run, int lo, int hi) {
            lo = std::max(0, lo);
            hi = std::min(length - 1, hi);
            return lo <= hi && run[hi + 1] - run[lo] > 0;
        };
        for (int m = l.from; m <= l.to; ++m) {
            const int up = m - l.from + 1, down = l.to - m + 1;
            for (int a = 0; a < length; ++a) {
                const std::size_t k = index(a, m);
                if (before[k] != kBlack) continue;
                if (any(above, a - up, a + up) || any(below, a - down, a + down)) {
                    // A stroke far darker than the printed line keeps only
                    // its own dark pixels: the printed line's beside it go.
                    int darkest = 255;
                    for (int b = std::max(0, a - up); b <= std::min(length - 1, a + up); ++b)
                        if (stroke(b, l.from - 1)) darkest = std::min(darkest, luminance(index(b, l.from - 1)));
                    for (int b = std::max(0, a - down); b <= std::min(length - 1, a + down); ++b)
                        if (stroke(b, l.to + 1)) darkest = std::min(darkest, luminance(index(b, l.to + 1)));
                    if (darkest + kDarkerInk >= l.dark || luminance(k) + kDarkerInk / 2 < l.dark) continue;
                    ink[k] = kWhite;
                    continue;
                }
                // The drawing's own line along the printed one: grey and not
                // lighter on a coloured line (the printed line's blurred edges
                // are paler as well as greyer), or far darker than the printed line.
                const int light = luminance(k);
                if ((l.colour >= 0 && 2 * colourful(k) < l.colour && light < l.dark + kDarkerInk / 4) ||
                    light + kDarkerInk < l.dark)
                    continue;
                ink[index(a, m)] = kWhite;
            }
        }
    }
    // What is left of the printed lines alone: pieces of ink wholly on
    // them, short beside the paper (a line drawn along a rule runs on),
    // where the photo's noise or its JPEG's blurred colour made a printed
    // line look drawn.
    if (!printed.empty()) {
        std::vector<int> piece;
        const int pieces = label_components(w, h, Joined::kEight,
                                            [&](int x, int y) { return ink[static_cast<std::size_t>(y) * w + x] == kBlack; },
                                            piece);
        std::vector<std::uint8_t> off_printed(static_cast<std::size_t>(pieces), 0);
        std::vector<int> x0(static_cast<std::size_t>(pieces), w), x1(static_cast<std::size_t>(pieces), -1);
        std::vector<int> y0(static_cast<std::size_t>(pieces), h), y1(static_cast<std::size_t>(pieces), -1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t k = static_cast<std::size_t>(y) * w + x;
                if (piece[k] < 0) continue;
                const auto id = static_cast<std::size_t>(piece[k]);
                if (!on_printed[k]) off_printed[id] = 1;
                x0[id] = std::min(x0[id], x);
                x1[id] = std::max(x1[id], x);
                y0[id] = std::min(y0[id], y);
                y1[id] = std::max(y1[id], y);
            }
        for (std::size_t k = 0; k < piece.size(); ++k) {
            if (piece[k] < 0) continue;
            const auto id = static_cast<std::size_t>(piece[k]);
            if (!off_printed[id] && 8 * (x1[id] - x0[id] + 1) < w && 8 * (y1[id] - y0[id] + 1) < h) ink[k] = kWhite;
        }
    }
    return static_cast<int>(printed.size());
}

}  // namespace psdf
