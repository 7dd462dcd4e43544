// The flood fill: a span fill that keeps its bookkeeping in the frame itself.
//
// A pixel stops the fill when it has the border colour or the fill colour: the
// fill's own pixels are the ones it has taken. So that pixels which had the
// fill colour before are still taken (a region that holds the fill colour in
// places is covered whole, as if it did not), they are first set apart: frame
// colours use 0 to 15 only, and those pixels get bit 7 set (bit 6 when that
// makes the border colour) until the fill is done, then lose it again
// wherever the fill did not reach.
//
// Each queued segment is a stretch of a row to look at, lying next to a run
// filled on the row it came from. Runs found there are filled whole and their
// next row queued; only the parts of a run that reach beyond the run it came
// from are looked at again on that row. Run ends are found 16 bytes at a time
// (or 8, where SSE2 is missing).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "dos/graphics.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::device {

namespace {

// The bit that sets a pixel apart: bit 7, or bit 6 when that would give the
// border colour.
std::uint8_t set_apart_value(int border, std::uint8_t colour) {
    const auto value = static_cast<std::uint8_t>(colour | 0x80);
    return border == value ? static_cast<std::uint8_t>(colour | 0x40) : value;
}

struct Segment {
    std::int16_t row, left, right;  // the stretch to look at
    std::int16_t dir;               // +1: it came from the row above, -1: from below
};
std::vector<Segment> g_segments;

// Rows where pixels of the fill colour were set apart.
bool g_set_apart_rows[kScreenHeight];

#if defined(__SSE2__)
using Block = __m128i;
constexpr int kBlock = 16;
Block load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
Block splat(std::uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
// One bit per byte (bit n for byte n) where a equals b or c.
unsigned equal_either(Block v, Block b, Block c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, b), _mm_cmpeq_epi8(v, c))));
}
// Whether any byte of the four blocks from p equals one of b and c.
bool any_equal4(const std::uint8_t* p, Block b, Block c) {
    const Block v0 = load(p), v1 = load(p + 16), v2 = load(p + 32), v3 = load(p + 48);
    const Block e = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v0, b), _mm_cmpeq_epi8(v0, c)),
                                              _mm_or_si128(_mm_cmpeq_epi8(v1, b), _mm_cmpeq_epi8(v1, c))),
                                 _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v2, b), _mm_cmpeq_epi8(v2, c)),
                                              _mm_or_si128(_mm_cmpeq_epi8(v3, b), _mm_cmpeq_epi8(v3, c))));
    return _mm_movemask_epi8(e) != 0;
}
int lowest(unsigned m) { return __builtin_ctz(m); }
int highest(unsigned m) { return 31 - __builtin_clz(m); }
constexpr unsigned kAllBytes = 0xFFFFu;
#else
using Block = std::uint64_t;
constexpr int kBlock = 8;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
Block load(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
Block splat(std::uint8_t b) { return 0x0101010101010101ull * b; }
// Bit 7 of byte n (little-endian order) set where byte n is zero.
std::uint64_t zero_bytes(std::uint64_t t) { return ~(((t & kLow7) + kLow7) | t | kLow7); }
std::uint64_t equal_either(Block v, Block b, Block c) { return (zero_bytes(v ^ b) | zero_bytes(v ^ c)) & kHigh; }
bool any_equal4(const std::uint8_t* p, Block b, Block c) {
    return (equal_either(load(p), b, c) | equal_either(load(p + 8), b, c) | equal_either(load(p + 16), b, c) |
            equal_either(load(p + 24), b, c)) != 0;
}
int lowest(std::uint64_t m) { return __builtin_ctzll(m) / 8; }
int highest(std::uint64_t m) { return (63 - __builtin_clzll(m)) / 8; }
constexpr std::uint64_t kAllBytes = kHigh;
#endif

// What stops the fill: the border colour, or the fill colour (a pixel taken).
class Stops {
public:
    Stops(int border, std::uint8_t colour)
        // A border colour no pixel has stops nothing more than the fill colour does.
        : border_(border >= 0 && border <= 255 ? static_cast<std::uint8_t>(border) : colour), colour_(colour),
          border_block_(splat(border_)), colour_block_(splat(colour)) {}

    bool at(std::uint8_t b) const { return b == border_ || b == colour_; }

    // The first column in x..limit that stops the fill; limit + 1 when none does.
    int first_stop(const std::uint8_t* row, int x, int limit) const {
        // Long runs: four blocks at a time until the one that holds the stop.
        while (x + 4 * kBlock - 1 <= limit && !any_equal4(row + x, border_block_, colour_block_)) x += 4 * kBlock;
        for (; x + kBlock - 1 <= limit; x += kBlock)
            if (auto m = equal_either(load(row + x), border_block_, colour_block_)) return x + lowest(m);
        for (; x <= limit; ++x)
            if (at(row[x])) return x;
        return limit + 1;
    }

    // The first column in x..limit that does not stop the fill; limit + 1 when none.
    int first_open(const std::uint8_t* row, int x, int limit) const {
        for (; x + kBlock - 1 <= limit; x += kBlock)
            if (auto m = ~equal_either(load(row + x), border_block_, colour_block_) & kAllBytes)
                return x + lowest(m);
        for (; x <= limit; ++x)
            if (!at(row[x])) return x;
        return limit + 1;
    }

    // The leftmost column of the open stretch that ends at x, going no further
    // left than limit (x itself is open).
    int run_start(const std::uint8_t* row, int x, int limit) const {
        for (; x - kBlock >= limit; x -= kBlock)
            if (auto m = equal_either(load(row + x - kBlock), border_block_, colour_block_))
                return x - kBlock + highest(m) + 1;
        for (; x > limit; --x)
            if (at(row[x - 1])) return x;
        return limit;
    }

private:
    std::uint8_t border_, colour_;
    Block border_block_, colour_block_;
};

// Gives every pixel of the colour the set-apart value, noting the rows where it did.
void set_apart(std::uint8_t colour, std::uint8_t apart) {
    const Block c = splat(colour);
    for (int y = 0; y < kScreenHeight; ++y) {
        std::uint8_t* row = frame_row(y);
        bool found = false;
        for (int x = 0; x < kScreenWidth; x += 4 * kBlock) {
            if (!any_equal4(row + x, c, c)) continue;
            found = true;
            for (int q = x; q < x + 4 * kBlock; ++q)
                if (row[q] == colour) row[q] = apart;
        }
        g_set_apart_rows[y] = found;
    }
}
static_assert(kScreenWidth % (4 * kBlock) == 0, "rows are looked at 4 blocks at a time");

// What the fill did not reach gets its colour back.
void put_back(std::uint8_t colour, std::uint8_t apart) {
    for (int y = 0; y < kScreenHeight; ++y) {
        if (!g_set_apart_rows[y]) continue;
        std::uint8_t* row = frame_row(y);
        for (int x = 0; x < kScreenWidth; ++x) row[x] = row[x] == apart ? colour : row[x];
    }
}

void fill_run(std::uint8_t* row, int left, int right, std::uint8_t colour) {
    const int n = right - left + 1;
    if (n <= 8) {
        for (int q = left; q <= right; ++q) row[q] = colour;
    } else {
        std::memset(row + left, colour, static_cast<std::size_t>(n));
    }
}

}  // namespace

void fill_region(int sx, int sy, int border, int fill_colour) {
    const auto colour = static_cast<std::uint8_t>(fill_colour);
    // With the border colour as the fill colour, the pixels of that colour
    // stop the fill as border anyway, and none need setting apart.
    const bool set_aside = border != fill_colour;
    const std::uint8_t apart = set_apart_value(border, colour);
    if (set_aside) set_apart(colour, apart);
    const Stops stops(border, colour);

    g_segments.clear();
    if (g_segments.capacity() == 0) g_segments.reserve(4096);
    auto queue = [](int row, int left, int right, int dir) {
        if (row >= 0 && row < kScreenHeight)
            g_segments.push_back({static_cast<std::int16_t>(row), static_cast<std::int16_t>(left),
                                  static_cast<std::int16_t>(right), static_cast<std::int16_t>(dir)});
    };
    // The seed's own row going down, and the row above it going up; each takes
    // the seed's column as the other's.
    queue(sy, sx, sx, +1);
    queue(sy - 1, sx, sx, -1);
    while (!g_segments.empty()) {
        const Segment popped = g_segments.back();
        g_segments.pop_back();
        // The segment at hand, in registers: the last run found goes on to its
        // next row at once, without the queue, so a corridor is followed row by row.
        int row_y = popped.row, from = popped.left, to = popped.right;
        const int dir = popped.dir;
        for (bool follow = true; follow;) {
            follow = false;
            int next_left = 0, next_right = 0;
            std::uint8_t* row = frame_row(row_y);
            int x = from;
            int left;
            if (!stops.at(row[x])) {
                // The first run may reach further left than the stretch.
                left = x == 0 || stops.at(row[x - 1]) ? x : stops.run_start(row, x - 1, 0);
            } else {
                x = stops.first_open(row, x + 1, to);
                if (x > to) break;
                left = x;
            }
            const int next_row = row_y + dir;
            const bool next_on_screen = next_row >= 0 && next_row < kScreenHeight;
            for (;;) {
                const int right = x == kScreenWidth - 1 || stops.at(row[x + 1])
                                      ? x
                                      : stops.first_stop(row, x + 2, kScreenWidth - 1) - 1;
                fill_run(row, left, right, colour);
                // Where the run reaches past the one it came from, the row it came
                // from is looked at again there.
                if (left < from) queue(row_y - dir, left, from - 1, -dir);
                if (right > to) queue(row_y - dir, to + 1, right, -dir);
                if (next_on_screen) {
                    if (follow) queue(next_row, next_left, next_right, dir);
                    next_left = left;
                    next_right = right;
                    follow = true;
                }
                if (right + 2 > to) break;
                x = stops.first_open(row, right + 2, to);
                if (x > to) break;
                left = x;
            }
            row_y = next_row;
            from = next_left;
            to = next_right;
        }
    }
    if (set_aside) put_back(colour, apart);
    g_dirty = true;
}

}  // namespace platform::device
