// Cutting the paper out of a photo and straightening it, and taking the
// paper's printed lines away from the drawing's.
#include "pagemaker/paper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/convert.h"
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
constexpr int kLookSide = 400;

// How bright a pixel is to the search for the paper: its strongest channel,
// so that a red margin or a blue rule is as bright as the paper it is
// printed on, while a table (and a pencil line) stays dark.
int lightness(const std::uint8_t* p) {
    const Rgb c = over_white(p[0], p[1], p[2], p[3]);
    return std::max({c.r, c.g, c.b});
}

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

}  // namespace

Paper find_paper(const RgbaImage& photo) {
    Paper paper;
    const int w = photo.width, h = photo.height;
    const int f = std::max(1, (std::max(w, h) + kLookSide - 1) / kLookSide);
    const int sw = w / f, sh = h / f;
    if (sw < 16 || sh < 16) return paper;
    // A small copy: each pixel the mean lightness of an f x f block.
    std::vector<std::uint8_t> small(static_cast<std::size_t>(sw) * sh);
    std::array<std::uint64_t, 256> histogram{};
    for (int by = 0; by < sh; ++by)
        for (int bx = 0; bx < sw; ++bx) {
            long sum = 0;
            for (int y = by * f; y < (by + 1) * f; ++y)
                for (int x = bx * f; x < (bx + 1) * f; ++x)
                    sum += lightness(&photo.rgba[4 * (static_cast<std::size_t>(y) * w + x)]);
            const auto v = static_cast<std::uint8_t>(sum / (static_cast<long>(f) * f));
            small[static_cast<std::size_t>(by) * sw + bx] = v;
            ++histogram[v];
        }
    // Paper and table: the split of the brightnesses with the two far apart,
    // and enough table to speak of.
    const int t = otsu_threshold(histogram);
    double dark = 0, dark_sum = 0, light = 0, light_sum = 0;
    for (int v = 0; v < 256; ++v) {
        (v < t ? dark : light) += static_cast<double>(histogram[v]);
        (v < t ? dark_sum : light_sum) += static_cast<double>(v) * static_cast<double>(histogram[v]);
    }
    const double n = static_cast<double>(small.size());
    if (dark < 0.03 * n || light < 0.2 * n || light_sum / light - dark_sum / dark < 40) return paper;

    // The largest bright area, joined through four neighbours, is the paper.
    std::vector<int> label(small.size(), -1);
    std::vector<int> stack;
    int best = -1, best_size = 0, labels = 0;
    auto neighbours = [&](int p, auto&& visit) {
        const int x = p % sw, y = p / sw;
        if (x > 0) visit(p - 1);
        if (x + 1 < sw) visit(p + 1);
        if (y > 0) visit(p - sw);
        if (y + 1 < sh) visit(p + sw);
    };
    for (int start = 0; start < static_cast<int>(small.size()); ++start) {
        if (small[start] < t || label[start] >= 0) continue;
        int size = 0;
        label[start] = labels;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            neighbours(p, [&](int q) {
                if (small[q] >= t && label[q] < 0) {
                    label[q] = labels;
                    stack.push_back(q);
                }
            });
        }
        if (size > best_size) {
            best_size = size;
            best = labels;
        }
        ++labels;
    }
    if (best_size < 0.2 * n) return paper;
    // The paper with its holes (the drawing's darker parts): all that the
    // table, reached from the photo's border, does not reach.
    std::vector<std::uint8_t> outside(small.size(), 0);
    for (int p = 0; p < static_cast<int>(small.size()); ++p) {
        const int x = p % sw, y = p / sw;
        if ((x == 0 || y == 0 || x == sw - 1 || y == sh - 1) && label[p] != best) {
            outside[p] = 1;
            stack.push_back(p);
        }
    }
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        neighbours(p, [&](int q) {
            if (label[q] != best && !outside[q]) {
                outside[q] = 1;
                stack.push_back(q);
            }
        });
    }
    long table = 0;
    for (auto o : outside) table += o;
    if (table < 0.03 * n) return paper;

    // The paper's outline, in the photo's pixels, and its hull's corners.
    std::vector<Point> outline;
    long on_border = 0, bordering = 0;
    for (int p = 0; p < static_cast<int>(small.size()); ++p) {
        if (outside[p]) continue;
        bool edge = false, table_beside = false;
        const int x = p % sw, y = p / sw;
        if (x == 0 || y == 0 || x == sw - 1 || y == sh - 1) edge = true;
        neighbours(p, [&](int q) { table_beside = table_beside || outside[q]; });
        if (!edge && !table_beside) continue;
        ++(table_beside ? bordering : on_border);
        // The block's corners, so that the hull holds all of the paper.
        for (int cy = 0; cy <= 1; ++cy)
            for (int cx = 0; cx <= 1; ++cx)
                outline.push_back({static_cast<double>((x + cx) * f), static_cast<double>((y + cy) * f)});
    }
    // Paper on a table shows most of its outline against the table (it
    // may run off the photo on a side or two). A bright area that mostly
    // meets the photo's border is paper beside a shadow across it: taken
    // for a table, the shadow would take the drawing in it away.
    if (on_border > bordering) return paper;
    const std::vector<Point> around = hull(outline);
    if (around.size() < 4) return paper;
    std::size_t ia = 0, ib = 0;
    double longest = -1;
    for (std::size_t i = 0; i < around.size(); ++i)
        for (std::size_t j = i + 1; j < around.size(); ++j) {
            const double d = std::hypot(around[i].x - around[j].x, around[i].y - around[j].y);
            if (d > longest) {
                longest = d;
                ia = i;
                ib = j;
            }
        }
    Point a = around[ia], b = around[ib], c{}, d{};
    double most_left = 0, most_right = 0;
    for (const Point& p : around) {
        const double s = cross(a, b, p);
        if (s > most_left) {
            most_left = s;
            c = p;
        }
        if (s < most_right) {
            most_right = s;
            d = p;
        }
    }
    if (most_left <= 0 || most_right >= 0) return paper;
    Point quad[4] = {a, c, b, d};
    // Paper, not some other bright shape: the quadrilateral covers what was found.
    const double covered = (n - static_cast<double>(table)) * f * f;
    const double quad_area = area(quad, 4);
    if (quad_area <= 0 || covered < 0.85 * quad_area || covered > 1.15 * quad_area) return paper;
    // Clockwise on the screen from the corner nearest the photo's top left.
    const double mx = (a.x + b.x + c.x + d.x) / 4, my = (a.y + b.y + c.y + d.y) / 4;
    std::sort(quad, quad + 4, [&](Point p, Point q) { return std::atan2(p.y - my, p.x - mx) < std::atan2(q.y - my, q.x - mx); });
    int first = 0;
    for (int k = 1; k < 4; ++k)
        if (quad[k].x + quad[k].y < quad[first].x + quad[first].y) first = k;
    for (int k = 0; k < 4; ++k) paper.corners[k] = quad[(first + k) % 4];
    paper.found = true;
    return paper;
}

RgbaImage straighten(const RgbaImage& photo, const Paper& paper) {
    const Point* q = paper.corners;
    auto length = [](Point p, Point r) { return std::hypot(p.x - r.x, p.y - r.y); };
    const double keep = 1 - 2 * kPaperInset;
    const double width = (length(q[0], q[1]) + length(q[3], q[2])) / 2 * keep;
    const double height = (length(q[0], q[3]) + length(q[1], q[2])) / 2 * keep;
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
        // A printed line runs right across the paper; near a dark drawing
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
                if (any(above, a - up, a + up) || any(below, a - down, a + down)) continue;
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
    return static_cast<int>(printed.size());
}

}  // namespace psdf
