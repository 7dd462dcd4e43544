// Drawing a page's regions, leaks and flecks for a parent to look at.
#include "pagemaker/show.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/leaks.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// The rings around marks: picture pixels from the mark to the ring's middle.
constexpr int kLeakRing = 8, kFleckRing = 6;

void put(std::vector<std::uint8_t>& rgb, int sx, int sy, ShowColour c) {
    if (sx < 0 || sy < 0 || sx >= kShowWidth || sy >= kShowHeight) return;
    std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(sy) * kShowWidth + sx)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void block(std::vector<std::uint8_t>& rgb, int x, int y, ShowColour c) {
    for (int dy = 0; dy < kShowScale; ++dy)
        for (int dx = 0; dx < kShowScale; ++dx) put(rgb, kShowScale * x + dx, kShowScale * y + dy, c);
}

// A ring about 4 screen pixels thick around picture pixel (x, y).
void ring(std::vector<std::uint8_t>& rgb, int x, int y, int radius, ShowColour c) {
    const double cx = kShowScale * x + 0.5 * kShowScale, cy = kShowScale * y + 0.5 * kShowScale;
    const double mid = kShowScale * radius;
    const int reach = kShowScale * (radius + 2);
    for (int sy = static_cast<int>(cy) - reach; sy <= static_cast<int>(cy) + reach; ++sy)
        for (int sx = static_cast<int>(cx) - reach; sx <= static_cast<int>(cx) + reach; ++sx) {
            const double d = std::hypot(sx + 0.5 - cx, sy + 0.5 - cy);
            if (std::fabs(d - mid) <= 2.0) put(rgb, sx, sy, c);
        }
}

}  // namespace

ShowColour region_colour(int index) {
    // Hues a golden section apart, so neighbours in the order differ most,
    // from yellow through green and blue to violet: no reds or magentas, the
    // marks' colours. Light and soft, so the black lines and the marks stand out.
    const double hue = (40.0 + std::fmod(index * 0.6180339887498949, 1.0) * 240.0) / 60.0;
    // Four strengths and three lightnesses in turn make thousands of colours.
    const double sat = 0.25 + 0.1 * (index % 4), val = 0.97 - 0.06 * ((index / 4) % 3);
    const int sector = static_cast<int>(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    double r = val, g = t, b = p;
    switch (sector) {
        case 0: r = val, g = t, b = p; break;
        case 1: r = q, g = val, b = p; break;
        case 2: r = p, g = val, b = t; break;
        case 3: r = p, g = q, b = val; break;
        case 4: r = t, g = p, b = val; break;
        default: r = val, g = p, b = q; break;
    }
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {byte(r), byte(g), byte(b)};
}

std::vector<ShowColour> region_colours(const PageReport& report) {
    const int n = static_cast<int>(report.regions.size());
    // Neighbours: regions within 10 pixels of each other across or down:
    // across a line, or close enough to be seen side by side.
    std::vector<std::vector<int>> near(n);
    auto join = [&](int a, int b) {
        if (a < 0 || b < 0 || a == b) return;
        if (std::find(near[a].begin(), near[a].end(), b) == near[a].end()) {
            near[a].push_back(b);
            near[b].push_back(a);
        }
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int a = report.region_of[y * kWidth + x];
            if (a < 0) continue;
            for (int d = 1; d <= 10; ++d) {
                if (x + d < kWidth) join(a, report.region_of[y * kWidth + x + d]);
                if (y + d < kHeight) join(a, report.region_of[(y + d) * kWidth + x]);
            }
        }
    // The largest regions choose first: each takes the free colour farthest
    // from its neighbours' colours (looking at the first few free ones).
    std::vector<int> order(n);
    for (int k = 0; k < n; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return report.regions[a].size > report.regions[b].size; });
    // The palette's first n different colours (close hues can round to one).
    std::vector<ShowColour> palette;
    std::set<std::uint32_t> taken;
    for (int k = 0; static_cast<int>(palette.size()) < n; ++k) {
        const ShowColour c = region_colour(k);
        if (taken.insert(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b).second || k >= 64 * n)
            palette.push_back(c);
    }
    std::vector<std::uint8_t> used(n, 0);
    std::vector<int> chosen(n, -1);
    for (int id : order) {
        int best = -1;
        long long best_distance = -1;
        int looked = 0;
        for (int c = 0; c < n && looked < 256; ++c) {
            if (used[c]) continue;
            ++looked;
            long long distance = 1LL << 40;  // no coloured neighbour: as far as can be
            for (int other : near[id]) {
                if (chosen[other] < 0) continue;
                const ShowColour a = palette[c], b = palette[chosen[other]];
                const long long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
                distance = std::min(distance, dr * dr + dg * dg + db * db);
            }
            if (distance > best_distance) {
                best_distance = distance;
                best = c;
            }
        }
        chosen[id] = best;
        used[best] = 1;
    }
    std::vector<ShowColour> colours(n);
    for (int k = 0; k < n; ++k) colours[k] = palette[chosen[k]];
    return colours;
}

std::vector<std::uint8_t> draw_show(const PageReport& report) {
    const std::vector<ShowColour> colours = region_colours(report);
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(kShowWidth) * kShowHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int k = y * kWidth + x;
            const int id = report.region_of[k];
            if (id < 0)
                block(rgb, x, y, kShowLine);
            else
                block(rgb, x, y, colours[id]);
        }
    if (!report.colouring_page) return rgb;

    // The gaps: where two parts of a region meet.
    std::vector<std::uint8_t> gaps;
    find_leaks(report.region_of, kClosingRadius, &gaps);
    for (int k = 0; k < kPixels; ++k)
        if (gaps[k]) block(rgb, k % kWidth, k / kWidth, gaps[k] == kNeckPixel ? kShowNeck : kShowLeak);
    for (int k = 0; k < kPixels; ++k) {
        const int id = report.region_of[k];
        if (id >= 0 && report.regions[id].size < kSmallestRegion) block(rgb, k % kWidth, k / kWidth, kShowFleck);
    }
    for (const Leak& leak : report.leaks)
        if (!leak.neck) ring(rgb, leak.x, leak.y, kLeakRing, kShowLeak);
    for (const Region& g : report.regions)
        if (g.size < kSmallestRegion) ring(rgb, g.x, g.y, kFleckRing, kShowFleck);
    return rgb;
}

}  // namespace psdf
