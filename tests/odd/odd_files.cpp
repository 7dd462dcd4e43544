// Odd picture files for the decoder's tests, benchmark and fuzz seeds.
#include "odd_files.h"

#include <cstring>

namespace odd {

namespace {

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

// n run bytes cycling through the given ones.
std::vector<std::uint8_t> cycle(const std::vector<std::uint8_t>& runs, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = runs[k % runs.size()];
    return out;
}

// A well-formed 320 x 200 page: bands of every colour with runs of every length.
std::vector<std::uint8_t> plain_runs() {
    std::vector<std::uint8_t> out;
    int pixels = 0, k = 0;
    while (pixels < 64000) {
        int len = 1 + k % 15, colour = (k / 15) % 16;
        if (pixels + len > 64000) len = 64000 - pixels;
        out.push_back(static_cast<std::uint8_t>(len << 4 | colour));
        pixels += len;
        ++k;
    }
    return out;
}

// A few pixels among many zero-length runs: `pixels` run bytes of length 1 in
// colours 1 to 15, spread over `bytes` run bytes.
std::vector<std::uint8_t> sparse(std::size_t bytes, std::size_t pixels) {
    std::vector<std::uint8_t> out(bytes, 0x03);
    for (std::size_t k = 0; k < pixels; ++k) out[k * bytes / pixels] = static_cast<std::uint8_t>(0x10 | (1 + k % 15));
    return out;
}

}  // namespace

std::vector<std::uint8_t> picture(std::int32_t xlong, std::int32_t databas,
                                  const std::vector<std::uint8_t>& data, long cut) {
    std::vector<std::uint8_t> b(102, 0);
    put32(b, 0, 0x46445350);
    std::memcpy(&b[4], "odd files", 9);
    put32(b, 21, xlong);
    put32(b, 25, 200);
    b[29] = 4;
    put32(b, 30, databas);
    for (int k = 0; k < 48; ++k) b[54 + k] = static_cast<std::uint8_t>(k * 5);
    b.insert(b.end(), data.begin(), data.end());
    if (cut >= 0 && static_cast<std::size_t>(cut) < b.size()) b.resize(static_cast<std::size_t>(cut));
    return b;
}

std::vector<File> quick_files() {
    const auto plain = plain_runs();
    std::vector<File> f;
    f.push_back({"plain", picture(320, 102, plain)});
    // Early ends: the data stop inside page 0, inside page 1, after one run.
    f.push_back({"ends-in-page-0", picture(320, 102, std::vector<std::uint8_t>(plain.begin(), plain.begin() + 900))});
    f.push_back({"ends-in-page-1", picture(320, 102, std::vector<std::uint8_t>(plain.begin(), plain.begin() + 6000))});
    f.push_back({"one-run", picture(320, 102, {0xF9})});
    f.push_back({"one-short-run", picture(320, 102, {0x35, 0x02, 0x00})});
    // Longer than one read, ending in a short block, or on a block's end.
    f.push_back({"ends-after-a-block", picture(320, 102, cycle({0x13, 0x24, 0x05, 0x1C}, 14321))});
    f.push_back({"ends-on-a-block", picture(320, 102, cycle({0x00, 0x01, 0x17}, 20000))});
    f.push_back({"zero-after-a-block", picture(320, 102, [] {
                     auto d = std::vector<std::uint8_t>(10000, 0x11);
                     d.resize(10500, 0x0A);
                     return d;
                 }())});
    // One whole block whose 20 pixels a pass fill a page in exactly 1600 passes.
    f.push_back({"pass-divides-page", picture(320, 102, [] {
                     std::vector<std::uint8_t> d(10000, 0x00);
                     d[0] = 0xA1;
                     d[1] = 0xA2;
                     return d;
                 }())});
    // The same with the pixels in the block's last two bytes: pages end on its end.
    f.push_back({"pass-ends-on-last-byte", picture(320, 102, [] {
                     std::vector<std::uint8_t> d(10000, 0x00);
                     d[9998] = 0xA1;
                     d[9999] = 0xA2;
                     return d;
                 }())});
    // Zero-length runs: nothing at all, a few pixels among them, a page's worth then none.
    f.push_back({"only-zero-runs", picture(320, 102, std::vector<std::uint8_t>(25000, 0x07))});
    f.push_back({"zero-runs-short", picture(320, 102, std::vector<std::uint8_t>(300, 0x0F))});
    f.push_back({"sparse-long", picture(320, 102, sparse(40000, 2500))});
    f.push_back({"sparse-short", picture(320, 102, sparse(2000, 60))});
    f.push_back({"page-then-zeros", picture(320, 102, [&] {
                     std::vector<std::uint8_t> d(plain.begin(), plain.begin() + 4000);
                     d.resize(30000, 0x00);
                     return d;
                 }())});
    // Row lengths: zero, one, huge, negative, beyond 16 bits.
    for (std::int32_t w : {0, 1, 3, 2999, -1, -320, -32768, 0x10140, 40000, -70000})
        f.push_back({"row-" + std::to_string(w), picture(w, 102, plain)});
    f.push_back({"row-1500-ends-early", picture(1500, 102, std::vector<std::uint8_t>(plain.begin(), plain.begin() + 2000))});
    f.push_back({"row-40000-ends-early", picture(40000, 102, cycle({0xF1, 0xF2, 0xF4}, 4000))});
    f.push_back({"row-negative-sparse", picture(-5, 102, sparse(3000, 300))});
    // Data starts: past the end, negative, inside the header, far off.
    f.push_back({"start-past-end", picture(320, 5000, plain)});
    f.push_back({"start-negative", picture(320, -40, plain)});
    f.push_back({"start-very-negative", picture(320, INT32_MIN, plain)});
    f.push_back({"start-zero", picture(320, 0, plain)});
    f.push_back({"start-in-header", picture(320, 50, std::vector<std::uint8_t>(plain.begin(), plain.begin() + 100))});
    f.push_back({"start-at-end", picture(320, 102, {})});
    f.push_back({"start-huge", picture(320, 0x7FFFFFFF, plain)});
    // Short headers: the fields beyond the end keep what the header before had.
    for (long cut : {0L, 1L, 21L, 25L, 30L, 33L, 34L, 101L})
        f.push_back({"header-" + std::to_string(cut), picture(77, 10, plain, cut)});
    return f;
}

std::vector<File> slow_files() {
    std::vector<File> f;
    // One pixel per pass over the read buffer: 32000 passes of 10000 run bytes a page.
    f.push_back({"one-pixel-per-pass", picture(320, 102, {0x1C})});
    // The same over 25 pages: every page is decoded again from the start.
    f.push_back({"wide-one-pixel", picture(4000, 102, {0x19})});
    // 165 pixels a pass, and row length 32767: 205 pages.
    f.push_back({"widest-sparse", picture(32767, 102, {0x00, 0xF3, 0xF5, 0x00, 0xF6, 0xF7, 0xF8, 0xF1, 0x00, 0xF2,
                                                       0xF3, 0xF4, 0xF9, 0xFA})});
    // Three pixels a pass at row length 32767: some 21000 page decodes of 0.1 s each.
    f.push_back({"widest-three-pixels", picture(32767, 102, {0x31})});
    return f;
}

}  // namespace odd
