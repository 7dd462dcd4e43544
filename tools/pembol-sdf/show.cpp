// Drawing a page's regions, leaks and flecks for a parent to look at.
#include "show.h"

#include <png.h>

#include <cmath>
#include <string>

#include "errors.h"
#include "leaks.h"
#include "picture_format.h"

namespace psdf {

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
    const double sat = index % 2 ? 0.30 : 0.45, val = 0.97;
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

std::vector<std::uint8_t> draw_show(const PageReport& report) {
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(kShowWidth) * kShowHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int k = y * kWidth + x;
            const int id = report.region_of[k];
            if (id < 0)
                block(rgb, x, y, kShowLine);
            else
                block(rgb, x, y, region_colour(id));
        }
    if (!report.colouring_page) return rgb;

    // The gaps: where two parts of a region meet.
    std::vector<std::uint8_t> gaps;
    find_leaks(report.region_of, kClosingRadius, &gaps);
    for (int k = 0; k < kPixels; ++k)
        if (gaps[k]) block(rgb, k % kWidth, k / kWidth, kShowLeak);
    for (int k = 0; k < kPixels; ++k) {
        const int id = report.region_of[k];
        if (id >= 0 && report.regions[id].size < kSmallestRegion) block(rgb, k % kWidth, k / kWidth, kShowFleck);
    }
    for (const Leak& leak : report.leaks) ring(rgb, leak.x, leak.y, kLeakRing, kShowLeak);
    for (const Region& g : report.regions)
        if (g.size < kSmallestRegion) ring(rgb, g.x, g.y, kFleckRing, kShowFleck);
    return rgb;
}

void write_show_png(OutputFile& out, const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kShowWidth;
    image.height = kShowHeight;
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_stdio(&image, out.stream(), 0, rgb.data(), 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!ok) throw file_error(out.path(), "cannot write PNG: " + message);
}

}  // namespace psdf
