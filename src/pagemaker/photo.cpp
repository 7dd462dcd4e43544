// Thresholds for line art from scans and photos, and cleaning their specks.
#include "pagemaker/photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/components.h"
#include "pagemaker/convert.h"
#include "pagemaker/light.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

std::vector<std::uint8_t> brightness(const RgbaImage& image) {
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* p = &image.rgba[4 * k];
        const Rgb c = over_white(p[0], p[1], p[2], p[3]);
        out[k] = static_cast<std::uint8_t>((299L * c.r + 587L * c.g + 114L * c.b + 500) / 1000);
    }
    return out;
}

std::vector<std::uint8_t> threshold_indexes(const std::vector<std::uint8_t>& light, int threshold) {
    std::vector<std::uint8_t> out(light.size());
    for (std::size_t k = 0; k < light.size(); ++k) out[k] = light[k] < threshold ? kBlack : kWhite;
    return out;
}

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
        if (below == 0 || above == 0) continue;
        const double mean_ink = below_sum / below, mean_paper = (sum - below_sum) / above;
        const double between = below * above * (mean_paper - mean_ink) * (mean_paper - mean_ink);
        if (between > best) {
            best = between;
            best_t = t;
            best_gap = mean_paper - mean_ink;
        }
    }
    if (best_t < 0 || best_gap < kLeastContrast) return 128;
    return best_t + 1;
}

int clean_specks(std::vector<std::uint8_t>& indexes, int width, int height, int smallest) {
    // Ink hangs together through eight neighbours, paper (as the fill sees
    // it) through four; each kind's small pieces take the other's colour.
    std::vector<int> label;
    int cleaned = 0;
    for (const bool ink : {true, false}) {
        const int count = label_components(width, height, ink ? Joined::kEight : Joined::kFour,
                                           [&](int x, int y) {
                                               return (indexes[static_cast<std::size_t>(y) * width + x] == kBlack) == ink;
                                           },
                                           label);
        const std::vector<int> size = component_sizes(label, count);
        for (int s : size) cleaned += s < smallest;
        for (std::size_t k = 0; k < label.size(); ++k)
            if (label[k] >= 0 && size[static_cast<std::size_t>(label[k])] < smallest) indexes[k] = ink ? kWhite : kBlack;
    }
    return cleaned;
}

std::vector<std::uint8_t> ink_against_paper(const RgbaImage& image, InkContrast* contrast, PaperLight* light) {
    const int w = image.width, h = image.height;
    const Grey bright = luminance_of(image);
    const int r = std::max(1, (std::max(w, h) + kLightSide / 2) / kLightSide);
    const Grey small = shrink_by(bright, r);
    const int sw = small.width, sh = small.height;
    const int longest = std::max(sw, sh);
    const Grey near = closing(small, std::max(3, longest / 45) | 1);
    const Grey wide = closing(small, std::max(5, longest / 5) | 1);
    // How sharply the near light changes round each pixel: its range over 5 x 5.
    const Grey top = dilate(near, 5), bottom = erode(near, 5);

    // The dark areas: where the near light is well below the wide one.
    auto dark = [&](int x, int y) {
        const int n = near.at(x, y), f = wide.at(x, y);
        return 5 * n < 4 * f && f - n > 20;
    };
    std::vector<int> label;
    const int areas = label_components(sw, sh, Joined::kEight, dark, label);
    std::vector<double> depth(static_cast<std::size_t>(areas), 0), sharp(static_cast<std::size_t>(areas), 0);
    std::vector<long> size(static_cast<std::size_t>(areas), 0), rim(static_cast<std::size_t>(areas), 0);
    std::vector<int> darkest(static_cast<std::size_t>(areas), 100);  // its darkest, in hundredths of its paper
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int l = label[static_cast<std::size_t>(y) * sw + x];
            if (l < 0) continue;
            const auto k = static_cast<std::size_t>(l);
            depth[k] += wide.at(x, y) - near.at(x, y);
            ++size[k];
            darkest[k] = std::min(darkest[k], 100 * near.at(x, y) / std::max(1, static_cast<int>(wide.at(x, y))));
        }
    for (int k = 0; k < areas; ++k) depth[k] /= std::max(1L, size[k]);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int l = label[static_cast<std::size_t>(y) * sw + x];
            if (l < 0) continue;
            // Its rim, inside the paper (the paper's own edge is no edge of it).
            bool beside = false;
            if (x > 0 && label[static_cast<std::size_t>(y) * sw + x - 1] != l) beside = true;
            if (x + 1 < sw && label[static_cast<std::size_t>(y) * sw + x + 1] != l) beside = true;
            if (y > 0 && label[static_cast<std::size_t>(y - 1) * sw + x] != l) beside = true;
            if (y + 1 < sh && label[static_cast<std::size_t>(y + 1) * sw + x] != l) beside = true;
            if (!beside) continue;
            const auto k = static_cast<std::size_t>(l);
            ++rim[k];
            sharp[k] += std::min(1.0, (top.at(x, y) - bottom.at(x, y)) / std::max(1.0, depth[k]));
        }
    Grey filled{sw, sh, std::vector<std::uint8_t>(small.v.size(), 0)};
    int filled_areas = 0;
    std::vector<std::uint8_t> is_fill(static_cast<std::size_t>(areas), 0);
    for (int k = 0; k < areas; ++k)
        if (rim[k] > 0 && sharp[k] >= 0.6 * static_cast<double>(rim[k]) && darkest[k] <= kFilledDarkness) {
            is_fill[static_cast<std::size_t>(k)] = 1;
            ++filled_areas;
        }
    for (std::size_t p = 0; p < label.size(); ++p)
        if (label[p] >= 0 && is_fill[static_cast<std::size_t>(label[p])]) filled.v[p] = 255;
    // A little beyond the filled shape, so its edge is judged by the paper round it.
    filled = dilate(filled, 5);
    Grey paper = near;
    for (std::size_t p = 0; p < paper.v.size(); ++p)
        if (filled.v[p]) paper.v[p] = wide.v[p];
    // The closing takes the top of the paper's grain, not its middle: the
    // paper's light is lower by the median of what it leaves above the
    // image (most of the image is paper), in levels, as the grain is.
    std::array<long, 256> above{};
    for (std::size_t p = 0; p < paper.v.size(); ++p) ++above[static_cast<std::size_t>(std::max(0, paper.v[p] - small.v[p]))];
    int bias = 0;
    for (long c = 0; bias < 255 && 2 * (c += above[static_cast<std::size_t>(bias)]) < static_cast<long>(paper.v.size());) ++bias;
    for (auto& v : paper.v) v = static_cast<std::uint8_t>(std::max(1, v - bias));
    const Grey light_at = grow_to(paper, r, w, h);

    // The grain: how much neighbours differ, which light that changes
    // slowly across the paper hardly touches, nor do the few lines; its
    // spread is the median difference as a standard deviation of one pixel
    // (x 1.4826 / sqrt 2), in the photo's own levels (the same in a shadow,
    // where evening would magnify it).
    std::array<std::uint64_t, 256> spread{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * w + x;
            ++spread[static_cast<std::size_t>(std::abs(bright.v[k + 1] - bright.v[k]))];
        }
    std::uint64_t total = 0, seen = 0;
    for (auto c : spread) total += c;
    int mad = 0;
    for (; mad < 255 && total > 0; ++mad) {
        seen += spread[mad];
        if (2 * seen >= total) break;
    }
    const long grain = std::lround(3.5 * 1.0483 * mad);
    const std::size_t pixels = bright.v.size();
    std::vector<std::uint8_t> out(pixels, kWhite);
    std::array<std::uint64_t, 256> strength{};
    long ink = 0;
    for (std::size_t k = 0; k < pixels; ++k) {
        // Darker than its paper by the grain, or in a shadow (where the
        // lines are dim too) by 15 % of the paper's light, but never by so
        // little that the grain itself passes (2.5 spreads of it).
        const long paper_here = light_at.v[k];
        const long d = paper_here - bright.v[k];
        const long threshold =
            std::max<long>({kFaintest, std::min<long>(grain, (15 * paper_here + 50) / 100), grain * 5 / 7});
        if (d < threshold) continue;
        out[k] = kBlack;
        ++strength[static_cast<std::size_t>(std::min(255L, 10 * d / threshold))];
        ++ink;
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
    if (light) {
        light->filled_areas = filled_areas;
        light->evened.width = w;
        light->evened.height = h;
        light->evened.rgba.resize(image.rgba.size());
        // The image evened: its colours over its paper's light, white for the paper itself.
        for (std::size_t k = 0; k < pixels; ++k) {
            const int l = std::max<int>(1, light_at.v[k]);
            for (int ch = 0; ch < 3; ++ch)
                light->evened.rgba[4 * k + ch] =
                    static_cast<std::uint8_t>(std::min<int>(255, image.rgba[4 * k + ch] * 255 / l));
            light->evened.rgba[4 * k + 3] = 255;
        }
        // How uneven the light on the paper is: its darkest against its brightest.
        std::array<long, 256> levels{};
        long counted = 0;
        for (std::size_t p = 0; p < paper.v.size(); ++p)
            if (!filled.v[p]) {
                ++levels[paper.v[p]];
                ++counted;
            }
        int lo = 0, hi = 255;
        for (long c = 0; lo < 255 && (c += levels[lo]) < counted / 20;) ++lo;
        for (long c = 0; hi > 0 && (c += levels[hi]) < counted / 20;) --hi;
        light->uneven = hi > 0 ? static_cast<double>(lo) / hi : 1;
    }
    return out;
}

}  // namespace psdf
