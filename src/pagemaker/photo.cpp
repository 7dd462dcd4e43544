// Thresholds for line art from scans and photos, and cleaning their specks.
#include "pagemaker/photo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/convert.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

std::vector<std::uint8_t> brightness(const RgbaImage& image) {
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* p = &image.rgba[4 * k];
        const Rgb c = over_white(p[0], p[1], p[2], p[3]);
        // The weights sum to 1000 and the 500 rounds to nearest, so the result cannot pass 255:
        // white gives 255500 / 1000 = 255, pure red 76745 / 1000 = 76.
        out[k] = static_cast<std::uint8_t>((299L * c.r + 587L * c.g + 114L * c.b + 500) / 1000);
    }
    return out;
}

std::vector<std::uint8_t> threshold_indexes(const std::vector<std::uint8_t>& light, int threshold) {
    std::vector<std::uint8_t> out(light.size());
    // The test is strict, so a threshold of 0 turns no pixel black and 256 turns every one black.
    for (std::size_t k = 0; k < light.size(); ++k) out[k] = light[k] < threshold ? kBlack : kWhite;
    return out;
}

// Tries each split in one pass: running totals give the ink side, and subtracting them from the
// grand totals gives the paper side, so no split needs the histogram summed again.
int otsu_threshold(const std::array<std::uint64_t, 256>& histogram) {
    double total = 0, sum = 0;
    for (int v = 0; v < 256; ++v) {
        total += static_cast<double>(histogram[v]);
        sum += static_cast<double>(v) * static_cast<double>(histogram[v]);
    }
    double below = 0, below_sum = 0, best = -1;
    int best_t = -1;
    double best_gap = 0;
    for (int t = 0; t < 255; ++t) {  // ink is [0, t], paper [t + 1, 255]
        below += static_cast<double>(histogram[t]);
        below_sum += static_cast<double>(t) * static_cast<double>(histogram[t]);
        const double above = total - below;
        // A split with an empty side has no mean and would divide by zero. An empty histogram, or
        // one with a single level, skips every split and leaves best_t at -1, which ends in the
        // fallback of 128.
        if (below == 0 || above == 0) continue;
        const double mean_ink = below_sum / below, mean_paper = (sum - below_sum) / above;
        // This is the variance between the classes times total squared; that factor is the same
        // for every t, so the best split is unaffected.
        const double between = below * above * (mean_paper - mean_ink) * (mean_paper - mean_ink);
        // Ties keep the lowest t. With pixels only at 50 and 200, every t from 50 to 199 scores
        // the same and the function returns 51.
        if (between > best) {
            best = between;
            best_t = t;
            best_gap = mean_paper - mean_ink;
        }
    }
    if (best_t < 0 || best_gap < kLeastContrast) return 128;
    // One is added because best_t itself is ink, while threshold_indexes blackens only what lies
    // strictly below its threshold.
    return best_t + 1;
}

std::vector<std::uint8_t> adaptive_indexes(const std::vector<std::uint8_t>& light, int width, int height,
                                           InkContrast* contrast) {
    // Setting the lowest bit makes the side odd, so the window has a centre pixel with r on either
    // side: a shorter side of 800 gives 100, then 101, and r = 50.
    const int side = std::max(15, std::min(width, height) / 8) | 1;
    const int r = side / 2;
    // The grain: how much neighbours differ, which light that changes
    // slowly across the paper hardly touches, nor do the few lines; its
    // spread is the median difference as a standard deviation of one pixel
    // (x 1.4826 / sqrt 2).
    std::array<std::uint64_t, 256> spread{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x + 1 < width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * width + x;
            ++spread[static_cast<std::size_t>(std::abs(light[k + 1] - light[k]))];
        }
    std::uint64_t total = 0, seen = 0;
    for (auto c : spread) total += c;
    int mad = 0;
    // Stops at the smallest difference that covers at least half of the pairs. An image one pixel
    // wide has no pairs, so mad stays 0 and the threshold falls to kFaintest.
    for (; mad < 255 && total > 0; ++mad) {
        seen += spread[mad];
        if (2 * seen >= total) break;
    }
    // A median difference of 3 gives 11 levels; 2 gives 7, which kFaintest later raises to 10.
    const long grain = std::lround(3.5 * 1.0483 * mad);

    std::vector<std::uint8_t> out(light.size(), kWhite);
    std::array<std::uint64_t, 256> strength{};  // ink pixels by darkness in tenths of their threshold
    long ink = 0;
    // Sums over the window's rows for each column, moved down a row at a time,
    // then along the row: memory of one row, whatever the image's size.
    std::vector<std::uint32_t> column(width, 0);
    auto add_row = [&](int y, int sign) {
        const std::uint8_t* row = &light[static_cast<std::size_t>(y) * width];
        // With sign -1 the cast wraps, but unsigned addition wraps back, so this subtracts
        // exactly. A column never drops below zero because only rows added earlier are taken out.
        for (int x = 0; x < width; ++x) column[x] += static_cast<std::uint32_t>(sign * row[x]);
    };
    // Loads rows 0 to r - 1 only; the main loop adds row y + r before using the sums, so row r
    // comes in at y = 0. The sum along the row starts the same way.
    for (int y = 0; y < std::min(r, height); ++y) add_row(y, 1);
    for (int y = 0; y < height; ++y) {
        if (y + r < height) add_row(y + r, 1);
        if (y - r - 1 >= 0) add_row(y - r - 1, -1);
        // Near the border the window is cut off, so the mean divides by the pixels really inside
        // it, not by side squared.
        const int rows = std::min(height - 1, y + r) - std::max(0, y - r) + 1;
        std::uint64_t sum = 0;
        for (int x = 0; x < std::min(r, width); ++x) sum += column[x];
        for (int x = 0; x < width; ++x) {
            if (x + r < width) sum += column[x + r];
            if (x - r - 1 >= 0) sum -= column[x - r - 1];
            const int cols = std::min(width - 1, x + r) - std::max(0, x - r) + 1;
            const std::uint64_t n = static_cast<std::uint64_t>(rows) * cols;
            const long mean = static_cast<long>((sum + n / 2) / n);
            const long d = mean - light[static_cast<std::size_t>(y) * width + x];
            // In the light the grain sets the bar; in a shadow, where the
            // lines are dim too, 15 % of the paper's brightness does.
            const long threshold = std::max<long>(kFaintest, std::min(grain, (15 * mean + 50) / 100));
            if (d < threshold) continue;
            out[static_cast<std::size_t>(y) * width + x] = kBlack;
            // Ink has d >= threshold, so entries start at 10: d = 20 against 11 is counted at 18.
            // The threshold is at least kFaintest, so the division is sound.
            ++strength[static_cast<std::size_t>(std::min(255L, 10 * d / threshold))];
            ++ink;
        }
    }
    if (contrast) {
        contrast->ink = ink;
        contrast->tenths = 0;
        std::uint64_t count = 0;
        for (int v = 0; v < 256 && ink > 0; ++v) {
            count += strength[v];
            if (2 * count >= static_cast<std::uint64_t>(ink)) {
                contrast->tenths = v;
                break;
            }
        }
    }
    return out;
}

// Flood-fills each area from its first pixel in reading order, with an explicit stack rather than
// recursion so that a large area cannot exhaust the call stack. A `smallest` of 0 or 1 changes
// nothing.
int clean_specks(std::vector<std::uint8_t>& indexes, int width, int height, int smallest) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> seen(n, 0);
    std::vector<std::uint32_t> stack, area;
    int cleaned = 0;
    for (std::size_t start = 0; start < n; ++start) {
        if (seen[start]) continue;
        const bool ink = indexes[start] == kBlack;
        stack.assign(1, static_cast<std::uint32_t>(start));
        area.clear();
        seen[start] = 1;
        std::size_t count = 0;
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            // Counting goes on but storing stops at smallest - 1 pixels, so `area` is complete
            // exactly when the area is small enough to be flipped, and a large background costs no
            // extra list.
            if (++count < static_cast<std::size_t>(smallest)) area.push_back(at);
            const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Ink also joins diagonally, white does not: a one-pixel diagonal line is thus
                    // one area, and the white on its two sides does not leak together through it.
                    if ((dx == 0 && dy == 0) || (!ink && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::size_t next = static_cast<std::size_t>(ny) * width + nx;
                    if (seen[next] || (indexes[next] == kBlack) != ink) continue;
                    // Marked when pushed, not when popped, so a pixel reached from several
                    // neighbours is stacked and counted once.
                    seen[next] = 1;
                    stack.push_back(static_cast<std::uint32_t>(next));
                }
            }
        }
        if (count < static_cast<std::size_t>(smallest)) {
            for (std::uint32_t at : area) indexes[at] = ink ? kWhite : kBlack;
            ++cleaned;
        }
    }
    return cleaned;
}

}  // namespace psdf
