// Finding gaps in outlines by closing the lines and seeing which regions fall
// apart.
#include "leaks.h"

#include <algorithm>

#include "picture_format.h"

namespace psdf {

namespace {

// Every pixel within `radius` pixels (across, down or both: a square) of a set
// pixel of `in` is set. Pixels beyond the picture's edge count as set when
// `outside_set`. A square is the product of a row and a column, so it is done
// in two passes.
std::vector<std::uint8_t> spread(const std::vector<std::uint8_t>& in, int radius, bool outside_set) {
    std::vector<std::uint8_t> across(kPixels), out(kPixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v = 0;
            for (int d = -radius; d <= radius && !v; ++d) {
                const int xx = x + d;
                v = (xx < 0 || xx >= kWidth) ? outside_set : in[y * kWidth + xx];
            }
            across[y * kWidth + x] = v;
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v = 0;
            for (int d = -radius; d <= radius && !v; ++d) {
                const int yy = y + d;
                v = (yy < 0 || yy >= kHeight) ? outside_set : across[yy * kWidth + x];
            }
            out[y * kWidth + x] = v;
        }
    return out;
}

std::vector<std::uint8_t> inverted(std::vector<std::uint8_t> v) {
    for (auto& b : v) b = !b;
    return v;
}

// Calls `visit(q)` for each of the four neighbours q of pixel p.
template <class F>
void neighbours(int p, F&& visit) {
    const int x = p % kWidth, y = p / kWidth;
    if (x > 0) visit(p - 1);
    if (x < kWidth - 1) visit(p + 1);
    if (y > 0) visit(p - kWidth);
    if (y < kHeight - 1) visit(p + kWidth);
}

}  // namespace

std::vector<std::uint8_t> close_lines(const std::vector<std::uint8_t>& black, int radius) {
    std::vector<std::uint8_t> set(kPixels);
    for (int k = 0; k < kPixels; ++k) set[k] = black[k] != 0;
    // Thicken the black, then thin it again: a pixel stays black when its
    // whole square is black in the thickened lines (the edge counts as black).
    const auto thick = spread(set, radius, true);
    return inverted(spread(inverted(thick), radius, false));
}

std::vector<Leak> find_leaks(const std::vector<int>& region_of, int radius, std::vector<std::uint8_t>* gap_pixels) {
    if (gap_pixels) gap_pixels->assign(kPixels, 0);
    std::vector<std::uint8_t> black(kPixels);
    for (int k = 0; k < kPixels; ++k) black[k] = region_of[k] < 0;
    const auto closed = close_lines(black, radius);

    // The parts: what is left of each region once the lines are closed,
    // joined through four neighbours (so each part lies in one region).
    std::vector<int> part_of(kPixels, -1);
    std::vector<int> part_size;
    std::vector<int> stack;
    for (int start = 0; start < kPixels; ++start) {
        if (closed[start] || part_of[start] >= 0) continue;
        const int id = static_cast<int>(part_size.size());
        int size = 0;
        part_of[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            neighbours(p, [&](int q) {
                if (!closed[q] && part_of[q] < 0) {
                    part_of[q] = id;
                    stack.push_back(q);
                }
            });
        }
        part_size.push_back(size);
    }
    auto big = [&](int p) { return part_of[p] >= 0 && part_size[part_of[p]] >= kLeakPart; };

    int regions = 0;
    for (int r : region_of) regions = std::max(regions, r + 1);
    std::vector<int> big_parts(regions, 0);
    std::vector<std::uint8_t> counted(part_size.size(), 0);
    for (int p = 0; p < kPixels; ++p)
        if (big(p) && !counted[part_of[p]]) {
            counted[part_of[p]] = 1;
            ++big_parts[region_of[p]];
        }

    // In a region that fell apart, the rest of it (the closed pixels and any
    // small parts) forms the gaps; a gap that borders two or more big parts
    // is a leak.
    std::vector<Leak> leaks;
    std::vector<std::uint8_t> seen(kPixels, 0);
    std::vector<int> touched, filled;
    for (int start = 0; start < kPixels; ++start) {
        const int region = region_of[start];
        if (region < 0 || big_parts[region] < 2 || big(start) || seen[start]) continue;
        touched.clear();
        filled.clear();
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            if (closed[p]) filled.push_back(p);
            neighbours(p, [&](int q) {
                if (region_of[q] != region) return;
                if (big(q)) {
                    if (std::find(touched.begin(), touched.end(), part_of[q]) == touched.end())
                        touched.push_back(part_of[q]);
                } else if (!seen[q]) {
                    seen[q] = 1;
                    stack.push_back(q);
                }
            });
        }
        if (touched.size() < 2 || filled.empty()) continue;
        // The filled pixel nearest the middle of the filled ones.
        long sx = 0, sy = 0;
        for (int p : filled) {
            sx += p % kWidth;
            sy += p / kWidth;
        }
        const long n = static_cast<long>(filled.size());
        long best = -1;
        int point = filled.front();
        for (int p : filled) {
            const long dx = (p % kWidth) * n - sx, dy = (p / kWidth) * n - sy;
            const long d = dx * dx + dy * dy;
            if (best < 0 || d < best || (d == best && p < point)) {
                best = d;
                point = p;
            }
        }
        Leak leak;
        leak.x = point % kWidth;
        leak.y = point / kWidth;
        leak.region = region;
        leak.parts = static_cast<int>(touched.size());
        leak.size = static_cast<int>(filled.size());
        leaks.push_back(leak);
        if (gap_pixels)
            for (int p : filled) (*gap_pixels)[p] = 1;
    }
    std::sort(leaks.begin(), leaks.end(),
              [](const Leak& a, const Leak& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return leaks;
}

}  // namespace psdf
