// The indexed PNG writer: signature, IHDR, PLTE (and tRNS), one IDAT holding a zlib stream,
// IEND. The stream is stb_image_write's deflate (LZ77 with fixed Huffman codes), on the
// desktop and in the browser alike: the browser build has no zlib (emscripten's port would be
// downloaded at build time), and one deflate on both makes the desktop's kept picture and the
// page's the same file, byte for byte. stb's is plain C without any state of its own, so the
// same bytes come out of it on every build.
#include "png/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

// Only the deflate is used; its functions stay in this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace png {

using platform::Rgb;

namespace {

const std::array<std::uint32_t, 256>& crc_table() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// How hard stb's deflate looks for earlier matches (its hash chain length).
constexpr int kDeflateEffort = 8;

// The zlib stream (header, deflate blocks, Adler-32) of `raw`.
std::vector<std::uint8_t> zlib_stream(std::vector<std::uint8_t>& raw) {
    int size = 0;
    unsigned char* z = stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &size, kDeflateEffort);
    if (z == nullptr) return {};
    std::vector<std::uint8_t> out(z, z + size);
    std::free(z);
    return out;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    const auto& table = crc_table();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> png_indexed(const std::uint8_t* pixels, int width, int height, std::size_t stride,
                                      const Rgb* palette, int colours, int transparent) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || colours < 1 || colours > 256) return {};
    const int depth = colours <= 16 ? 4 : 8;

    // The image data: each row a filter byte (0, none) and its packed indexes.
    const std::size_t row_bytes = depth == 4 ? (static_cast<std::size_t>(width) + 1) / 2 : width;
    std::vector<std::uint8_t> raw;
    raw.reserve((row_bytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + stride * y;
        raw.push_back(0);
        if (depth == 8) {
            raw.insert(raw.end(), row, row + width);
        } else {
            for (int x = 0; x < width; x += 2) {
                const std::uint8_t hi = row[x] & 0x0F;
                const std::uint8_t lo = x + 1 < width ? row[x + 1] & 0x0F : 0;
                raw.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
            }
        }
    }

    const std::vector<std::uint8_t> z = zlib_stream(raw);
    if (z.empty()) return {};

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), 3, 0, 0, 0});  // indexed colour, no interlace
    chunk(out, "IHDR", ihdr);
    std::vector<std::uint8_t> plte;
    for (int i = 0; i < colours; ++i) plte.insert(plte.end(), {palette[i].r, palette[i].g, palette[i].b});
    chunk(out, "PLTE", plte);
    if (transparent >= 0 && transparent < colours) {
        // Opacity for the entries up to the transparent one; the rest are opaque.
        std::vector<std::uint8_t> trns(static_cast<std::size_t>(transparent) + 1, 255);
        trns.back() = 0;
        chunk(out, "tRNS", trns);
    }
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace png
