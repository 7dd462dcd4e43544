// The flood fill: a span fill that keeps its bookkeeping in the frame itself.
//
// Frame colours use 0 to 15 only, so while a fill runs, a pixel it has taken
// holds the fill colour with bit 7 set. A pixel stops the fill when it has the
// border colour or bit 7. That alone tells which pixels are done: a region that
// already holds the fill colour in places is still covered whole, and the fill
// still ends. When it is done, the marks are cleared over the rows and columns
// it reached.
//
// Each queued segment is a stretch of a row to look at, lying next to a run
// filled on the row it came from. Runs found there are filled whole and their
// next row queued; only the parts of a run that reach beyond the run it came
// from are looked at again on that row. Run ends are found 16 bytes at a time
// (or 8, where SSE2 is missing).
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::device {

namespace {

constexpr std::uint8_t kTaken = 0x80;

struct Segment {
    std::int16_t row, left, right;  // the stretch to look at
    std::int16_t dir;               // +1: it came from the row above, -1: from below
};
std::vector<Segment> g_segments;

// What stops the fill on one row: the border colour, or a pixel already taken.
class Stops {
public:
    explicit Stops(int border)
        // A border colour no byte can have: match only taken bytes, which stop anyway.
        : border_(border >= 0 && border <= 255 ? static_cast<std::uint8_t>(border) : kTaken) {
#if defined(__SSE2__)
        border16_ = _mm_set1_epi8(static_cast<char>(border_));
#endif
    }

    bool at(std::uint8_t b) const { return b == border_ || (b & kTaken) != 0; }

    // The first column in x..limit that stops the fill; limit + 1 when none does.
    int first_stop(const std::uint8_t* row, int x, int limit) const {
        // Most runs in a drawing are short: look at the first bytes one by one.
        for (int end = std::min(x + 4, limit + 1); x < end; ++x)
            if (at(row[x])) return x;
#if defined(__SSE2__)
        for (; x + 15 <= limit; x += 16)
            if (unsigned m = mask16(row + x)) return x + __builtin_ctz(m);
#else
        for (; x + 7 <= limit; x += 8)
            if (std::uint64_t m = mask8(row + x)) return x + __builtin_ctzll(m) / 8;
#endif
        for (; x <= limit; ++x)
            if (at(row[x])) return x;
        return limit + 1;
    }

    // The first column in x..limit that does not stop the fill; limit + 1 when none.
    int first_open(const std::uint8_t* row, int x, int limit) const {
        for (int end = std::min(x + 4, limit + 1); x < end; ++x)
            if (!at(row[x])) return x;
#if defined(__SSE2__)
        for (; x + 15 <= limit; x += 16)
            if (unsigned m = ~mask16(row + x) & 0xFFFFu) return x + __builtin_ctz(m);
#else
        for (; x + 7 <= limit; x += 8)
            if (std::uint64_t m = ~mask8(row + x) & kHigh) return x + __builtin_ctzll(m) / 8;
#endif
        for (; x <= limit; ++x)
            if (!at(row[x])) return x;
        return limit + 1;
    }

    // Going left from x down to limit: the leftmost column of the open stretch
    // that ends at x (x itself is open).
    int run_start(const std::uint8_t* row, int x, int limit) const {
        for (int n = 0; n < 4 && x > limit; ++n, --x)
            if (at(row[x - 1])) return x;
        // Now x - 1 .. x - 4 are open; look at the 16 (8) bytes left of x.
#if defined(__SSE2__)
        for (; x - 16 >= limit; x -= 16)
            if (unsigned m = mask16(row + x - 16)) return x - 16 + (31 - __builtin_clz(m)) + 1;
#else
        for (; x - 8 >= limit; x -= 8)
            if (std::uint64_t m = mask8(row + x - 8)) return x - 8 + (63 - __builtin_clzll(m)) / 8 + 1;
#endif
        for (; x > limit; --x)
            if (at(row[x - 1])) return x;
        return limit;
    }

private:
#if defined(__SSE2__)
    // Bit n set when byte n stops the fill: the compare sets all bits of an
    // equal byte, and a taken byte has bit 7 of its own.
    unsigned mask16(const std::uint8_t* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, border16_), v)));
    }
    __m128i border16_;
#else
    static constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    static constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    // Bit 7 of byte n set when byte n stops the fill (little-endian byte order).
    std::uint64_t mask8(const std::uint8_t* p) const {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        const std::uint64_t t = v ^ (0x0101010101010101ull * border_);
        const std::uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);  // bytes equal to the border
        return (zero | v) & kHigh;
    }
#endif
    std::uint8_t border_;
};

}  // namespace

void fill_region(int sx, int sy, int border, int colour) {
    const Stops stops(border);
    const std::uint8_t mark = static_cast<std::uint8_t>(kTaken | colour);
    int top = sy, bottom = sy, leftmost = sx, rightmost = sx;

    auto queue = [](int row, int left, int right, int dir) {
        if (row >= 0 && row < kScreenHeight)
            g_segments.push_back({static_cast<std::int16_t>(row), static_cast<std::int16_t>(left),
                                  static_cast<std::int16_t>(right), static_cast<std::int16_t>(dir)});
    };
    g_segments.clear();
    // The seed's own row going down, and the row above it going up; each takes
    // the seed's column as the other's.
    queue(sy, sx, sx, +1);
    queue(sy - 1, sx, sx, -1);
    while (!g_segments.empty()) {
        const Segment s = g_segments.back();
        g_segments.pop_back();
        std::uint8_t* row = g_frame[s.row];
        int x = s.left;
        int left;
        if (!stops.at(row[x])) {
            left = stops.run_start(row, x, 0);  // the first run may reach further left
        } else {
            x = stops.first_open(row, x + 1, s.right);
            if (x > s.right) continue;
            left = x;
        }
        for (;;) {
            const int right = stops.first_stop(row, x + 1, kScreenWidth - 1) - 1;
            std::memset(row + left, mark, static_cast<std::size_t>(right - left + 1));
            leftmost = std::min(leftmost, left);
            rightmost = std::max(rightmost, right);
            queue(s.row + s.dir, left, right, s.dir);
            // Where the run reaches past the one it came from, the row it came
            // from is looked at again there.
            if (left < s.left) queue(s.row - s.dir, left, s.left - 1, -s.dir);
            if (right > s.right) queue(s.row - s.dir, s.right + 1, right, -s.dir);
            if (right + 2 > s.right) break;
            x = stops.first_open(row, right + 2, s.right);
            if (x > s.right) break;
            left = x;
        }
        top = std::min(top, static_cast<int>(s.row));
        bottom = std::max(bottom, static_cast<int>(s.row));
    }
    // The marks come off: every taken pixel gets the plain fill colour.
    const auto plain = static_cast<std::uint8_t>(colour);
    for (int y = top; y <= bottom; ++y) {
        std::uint8_t* row = g_frame[y];
        for (int q = leftmost; q <= rightmost; ++q) row[q] = row[q] == mark ? plain : row[q];
    }
    g_dirty = true;
}

}  // namespace platform::device
