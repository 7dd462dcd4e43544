// Finding gaps in outlines by thickening the lines and seeing which regions
// fall apart.
#include "pagemaker/leaks.h"

#include <algorithm>

#include "format/palette.h"
#include "format/picture.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// Every pixel within `radius` pixels (across, down or both: a square) of a set
// pixel of `in` is set; so is every pixel within `radius` of the picture's
// edge. A square is the product of a row and a column, so it is done in two
// passes.
std::vector<std::uint8_t> thicken(const std::vector<std::uint8_t>& in, int radius) {
    std::vector<std::uint8_t> across(kPixels), out(kPixels);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v = 0;
            for (int d = -radius; d <= radius && !v; ++d) {
                const int xx = x + d;
                v = (xx < 0 || xx >= kWidth) ? 1 : in[y * kWidth + xx];
            }
            across[y * kWidth + x] = v;
        }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v = 0;
            for (int d = -radius; d <= radius && !v; ++d) {
                const int yy = y + d;
                v = (yy < 0 || yy >= kHeight) ? 1 : across[yy * kWidth + x];
            }
            out[y * kWidth + x] = v;
        }
    return out;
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

// Gives every pixel of a region that holds a seed the number of the seed
// nearest to it (counted in steps through four neighbours, ties to the
// seed found first); -1 for black and for regions without a seed. `seed`:
// a core number for core pixels, -1 elsewhere.
std::vector<int> grow(const std::vector<int>& region_of, const std::vector<int>& seed) {
    std::vector<int> owner = seed;
    std::vector<int> queue;
    queue.reserve(kPixels);
    for (int p = 0; p < kPixels; ++p)
        if (owner[p] >= 0) queue.push_back(p);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int p = queue[head];
        neighbours(p, [&](int q) {
            if (region_of[q] >= 0 && owner[q] < 0) {
                owner[q] = owner[p];
                queue.push_back(q);
            }
        });
    }
    return owner;
}

// Whether a line ends beside the meeting pixels `members` round (cx, cy):
// in the window kEndWindow pixels round it, a piece of black (joined through
// eight neighbours within the window) next to the meeting pixels that leaves
// the window nowhere, or in one place no wider than a thick line. A line
// that runs on leaves the window twice; a solid mass of black leaves it along
// a wide stretch; the picture's edge is no piece at all.
bool line_ends_near(const std::vector<std::uint8_t>& black, const std::vector<int>& members, int cx, int cy) {
    const int r = kEndWindow;
    const int x0 = std::max(0, cx - r), x1 = std::min(kWidth - 1, cx + r);
    const int y0 = std::max(0, cy - r), y1 = std::min(kHeight - 1, cy + r);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<int> piece(static_cast<std::size_t>(w) * h, -1);
    auto local = [&](int x, int y) { return (y - y0) * w + (x - x0); };
    int pieces = 0;
    std::vector<int> stack;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!black[y * kWidth + x] || piece[local(x, y)] >= 0) continue;
            piece[local(x, y)] = pieces;
            stack.push_back(local(x, y));
            while (!stack.empty()) {
                const int q = stack.back();
                stack.pop_back();
                const int qx = x0 + q % w, qy = y0 + q / w;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = qx + dx, ny = qy + dy;
                        if (nx < x0 || ny < y0 || nx > x1 || ny > y1 || !black[ny * kWidth + nx]) continue;
                        if (piece[local(nx, ny)] < 0) {
                            piece[local(nx, ny)] = pieces;
                            stack.push_back(local(nx, ny));
                        }
                    }
            }
            ++pieces;
        }
    if (pieces == 0) return false;
    // The pieces beside the meeting pixels (within two pixels of one).
    std::vector<std::uint8_t> beside(pieces, 0);
    for (int m : members) {
        const int mx = m % kWidth, my = m / kWidth;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int nx = mx + dx, ny = my + dy;
                if (nx < x0 || ny < y0 || nx > x1 || ny > y1) continue;
                const int id = piece[local(nx, ny)];
                if (id >= 0) beside[id] = 1;
            }
    }
    // The window's border as a loop, clockwise from its top left.
    std::vector<int> loop;
    for (int x = x0; x <= x1; ++x) loop.push_back(local(x, y0));
    for (int y = y0 + 1; y <= y1; ++y) loop.push_back(local(x1, y));
    for (int x = x1 - 1; x >= x0 && h > 1; --x) loop.push_back(local(x, y1));
    for (int y = y1 - 1; y > y0 && w > 1; --y) loop.push_back(local(x0, y));
    const int n = static_cast<int>(loop.size());
    for (int id = 0; id < pieces; ++id) {
        if (!beside[id]) continue;
        int runs = 0, length = 0;
        for (int k = 0; k < n; ++k) {
            const bool on = piece[loop[k]] == id;
            if (!on) continue;
            ++length;
            if (piece[loop[(k + n - 1) % n]] != id) ++runs;
        }
        if (length == n) continue;  // black all round: no line's end
        if (runs == 0 || (runs == 1 && length <= r + 1)) return true;
    }
    return false;
}

}  // namespace

std::vector<Leak> find_leaks(const std::vector<int>& region_of, int radius, std::vector<std::uint8_t>* gap_pixels) {
    if (gap_pixels) gap_pixels->assign(kPixels, 0);
    std::vector<std::uint8_t> black(kPixels);
    for (int k = 0; k < kPixels; ++k) black[k] = region_of[k] < 0;
    const auto thick = thicken(black, radius);

    // The cores: what the thickened lines leave, joined through four
    // neighbours (so each core lies in one region).
    std::vector<int> core(kPixels, -1);
    int cores = 0;
    std::vector<int> stack;
    for (int start = 0; start < kPixels; ++start) {
        if (thick[start] || core[start] >= 0) continue;
        core[start] = cores;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            neighbours(p, [&](int q) {
                if (!thick[q] && core[q] < 0) {
                    core[q] = cores;
                    stack.push_back(q);
                }
            });
        }
        ++cores;
    }

    // A core's size is what a brush as wide as the thickening paints from
    // it: the pixels of its region within `radius` of it. A core under
    // kLeakPart pixels (a corner's pocket, the far end of a thin strip) is a
    // nook of its neighbours, not a part of its own. The parts then share
    // out the rest of their regions, each pixel going to the part nearest it.
    std::vector<int> size(cores, 0);
    std::vector<int> near;
    for (int p = 0; p < kPixels; ++p) {
        if (region_of[p] < 0) continue;
        near.clear();
        const int x = p % kWidth, y = p / kWidth;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= kWidth || yy >= kHeight) continue;
                const int c = core[yy * kWidth + xx];
                if (c >= 0 && std::find(near.begin(), near.end(), c) == near.end()) near.push_back(c);
            }
        for (int c : near) ++size[c];
    }
    for (int p = 0; p < kPixels; ++p)
        if (core[p] >= 0 && size[core[p]] < kLeakPart) core[p] = -1;
    const std::vector<int> owner = grow(region_of, core);

    int regions = 0;
    for (int r : region_of) regions = std::max(regions, r + 1);
    std::vector<int> parts_in(regions, 0);
    std::vector<std::uint8_t> counted(cores, 0);
    for (int p = 0; p < kPixels; ++p)
        if (core[p] >= 0 && !counted[core[p]]) {
            counted[core[p]] = 1;
            ++parts_in[region_of[p]];
        }

    // Where two parts meet: pixels next to a pixel of another part.
    std::vector<std::uint8_t> meets(kPixels, 0);
    for (int p = 0; p < kPixels; ++p) {
        if (owner[p] < 0 || parts_in[region_of[p]] < 2) continue;
        neighbours(p, [&](int q) {
            if (owner[q] >= 0 && owner[q] != owner[p]) meets[p] = 1;
        });
    }

    // Each gap: the meeting pixels joined through eight neighbours.
    std::vector<Leak> leaks;
    std::vector<std::uint8_t> seen(kPixels, 0);
    std::vector<int> members, touched;
    for (int start = 0; start < kPixels; ++start) {
        if (!meets[start] || seen[start]) continue;
        members.clear();
        touched.clear();
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            members.push_back(p);
            if (std::find(touched.begin(), touched.end(), owner[p]) == touched.end()) touched.push_back(owner[p]);
            const int x = p % kWidth, y = p / kWidth;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= kWidth || yy >= kHeight) continue;
                    const int q = yy * kWidth + xx;
                    if (meets[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
        }
        // The meeting pixel nearest their middle (the first, row by row, of
        // those as near).
        std::sort(members.begin(), members.end());
        long long sx = 0, sy = 0;
        for (int p : members) {
            sx += p % kWidth;
            sy += p / kWidth;
        }
        const long long n = static_cast<long long>(members.size());
        long long best = -1;
        int point = members.front();
        for (int p : members) {
            const long long dx = (p % kWidth) * n - sx, dy = (p / kWidth) * n - sy;
            const long long d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                point = p;
            }
        }
        Leak leak;
        leak.x = point % kWidth;
        leak.y = point / kWidth;
        leak.region = region_of[point];
        leak.parts = static_cast<int>(touched.size());
        leak.size = static_cast<int>(members.size());
        for (int p : members) {
            const int x = p % kWidth, y = p / kWidth;
            if (x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1) leak.at_edge = true;
        }
        leak.neck = !line_ends_near(black, members, leak.x, leak.y);
        leaks.push_back(leak);
        if (gap_pixels)
            for (int p : members) (*gap_pixels)[p] = leak.neck ? kNeckPixel : kGapPixel;
    }
    std::sort(leaks.begin(), leaks.end(),
              [](const Leak& a, const Leak& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return leaks;
}

}  // namespace psdf
