// The PNG writer, read back with libpng: sizes and strides, 16 and more
// colours, transparency; its deflate inflated back by zlib exactly, over
// random frames; the same picture giving the same bytes; and its checksum.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "png/png_writer.h"

namespace {

using platform::Rgb;

// Writes indexed pictures with the PNG writer and has libpng turn them back into RGBA, so the
// writer is judged by an independent reader. Each case builds a random palette and random indexes,
// encodes them once compressed and once stored, and compares every decoded pixel with its palette
// entry until a few mismatches have been reported. Separate tests bound the file sizes, check that
// bad arguments give an empty result, and compare the checksums with known values and with zlib.
struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0, height = 0;
    bool colour_mapped = false;
    unsigned colormap_entries = 0;
    std::vector<std::uint8_t> rgba;
};

// Uses libpng's simplified reader in its two steps: the first reads the header, the second
// converts the pixels. On failure ok stays false and error holds libpng's message.
Decoded decode(const std::vector<std::uint8_t>& file) {
    Decoded d;
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        d.error = image.message;
        return d;
    }
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    // This must be read before format is overwritten below, because after that it describes the
    // requested output and no longer the file.
    d.colour_mapped = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    d.colormap_entries = image.colormap_entries;
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format just set: RGBA takes four bytes per pixel, so a 3 by 2
    // picture needs 24.
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr)) {
        d.error = image.message;
        return d;
    }
    d.ok = true;
    return d;
}

struct Case {
    const char* name;
    int width, height;
    std::size_t stride_extra;  // bytes after each row that are not the picture's
    int colours;
    // Index of the palette entry that is to be see-through, or -1 for none.
    int transparent;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PngWriter : public ::testing::TestWithParam<Case> {};

TEST_P(PngWriter, ReadsBackWithLibpngPixelForPixel) {
    const Case c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.width * 7 + c.height));
    std::vector<Rgb> palette(static_cast<std::size_t>(c.colours));
    for (Rgb& p : palette)
        p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    const std::size_t stride = static_cast<std::size_t>(c.width) + c.stride_extra;
    std::vector<std::uint8_t> px(stride * c.height, 0xEE);  // the bytes between rows are not indexes
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) px[y * stride + x] = static_cast<std::uint8_t>(rng() % c.colours);

    {
        const std::vector<std::uint8_t> file =
            png::png_indexed(px.data(), c.width, c.height, stride, palette.data(), c.colours, c.transparent);
        const Decoded d = decode(file);
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_TRUE(d.colour_mapped);
        EXPECT_EQ(d.colormap_entries, static_cast<unsigned>(c.colours));
        int wrong = 0;
        for (int y = 0; y < c.height && wrong < 5; ++y)
            for (int x = 0; x < c.width && wrong < 5; ++x) {
                const std::uint8_t i = px[y * stride + x];
                const std::uint8_t* got = &d.rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
                const bool clear = i == c.transparent;
                // A transparent pixel only needs to be transparent.
                const std::uint8_t want[4] = {palette[i].r, palette[i].g, palette[i].b, clear ? std::uint8_t{0} : std::uint8_t{255}};
                if (clear ? got[3] != 0 : std::memcmp(got, want, 4) != 0) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") index " << int(i) << " reads " << int(got[0]) << ","
                                  << int(got[1]) << "," << int(got[2]) << "," << int(got[3]);
                    ++wrong;
                }
            }
    }
}

// Sixteen colours fit in four bits, so three pixels fill one and a half bytes; seventeen no longer
// fit. A stored deflate block holds at most 65535 bytes, so the 512 by 300 picture, with one byte
// per pixel and a filter byte per row, comes to 153900 bytes and needs three blocks.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriter,
    ::testing::Values(Case{"OnePixel", 1, 1, 0, 16, -1},
                      Case{"OddWidthPacksTheLastNibble", 3, 2, 0, 16, -1},
                      Case{"TheKeptPicture", 640, 400, 0, 16, -1},
                      Case{"FromAFrameWithLongerRows", 640, 400, 160, 16, -1},
                      Case{"TwoColours", 9, 5, 0, 2, -1},
                      Case{"SeventeenColoursWithTransparency", 64, 64, 0, 17, 16},
                      Case{"TransparentFirstEntry", 10, 10, 0, 16, 0},
                      Case{"AllTheIndexes", 512, 300, 0, 256, -1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The IDAT chunk's data (the writer puts the whole stream in one), or empty.
std::vector<std::uint8_t> idat(const std::vector<std::uint8_t>& file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t size = be32(&file[at]);
        if (at + 12 + size > file.size()) break;
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            return {file.begin() + static_cast<std::ptrdiff_t>(at + 8), file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size)};
        at += 12 + size;
    }
    return {};
}

// The rows as the writer must store them: a filter byte 0, then the indexes,
// two to a byte up to 16 colours, one to a byte above.
std::vector<std::uint8_t> filtered_rows(const std::vector<std::uint8_t>& px, int width, int height, int colours) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = &px[static_cast<std::size_t>(y) * width];
        if (colours > 16) raw.insert(raw.end(), row, row + width);
        else
            for (int x = 0; x < width; x += 2)
                raw.push_back(static_cast<std::uint8_t>(row[x] << 4 | (x + 1 < width ? row[x + 1] : 0)));
    }
    return raw;
}

// Random frames of every kind the deflate meets: noise (no matches), a few
// flat regions (long matches), runs of one index across rows, and mixtures,
// at sizes from one pixel to the kept picture's. zlib inflates each back to
// exactly the rows given.
TEST(PngWriterDeflate, ZlibInflatesRandomFramesBackExactly) {
    std::mt19937 rng(2026);
    const Rgb pal[256] = {};
    for (int round = 0; round < 60; ++round) {
        const int width = round == 0 ? 640 : 1 + static_cast<int>(rng() % 700);
        const int height = round == 0 ? 400 : 1 + static_cast<int>(rng() % 120);
        const int colours = round % 5 == 4 ? 256 : 16;
        const int kind = round % 4;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
        std::uint8_t run = 0;
        for (std::size_t i = 0; i < px.size(); ++i) {
            if (kind == 0 || (kind == 3 && rng() % 8 == 0)) px[i] = static_cast<std::uint8_t>(rng() % colours);
            else if (kind == 1) px[i] = static_cast<std::uint8_t>((i % width) / 37 + (i / width) / 23) % colours;
            else {
                if (rng() % 50 == 0) run = static_cast<std::uint8_t>(rng() % colours);
                px[i] = run;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(width) + " x " + std::to_string(height));
        const std::vector<std::uint8_t> file =
            png::png_indexed(px.data(), width, height, static_cast<std::size_t>(width), pal, colours);
        const std::vector<std::uint8_t> z = idat(file);
        ASSERT_FALSE(z.empty());
        const std::vector<std::uint8_t> want = filtered_rows(px, width, height, colours);
        std::vector<std::uint8_t> got(want.size() + 16);
        uLongf got_size = static_cast<uLongf>(got.size());
        ASSERT_EQ(::uncompress(got.data(), &got_size, z.data(), static_cast<uLong>(z.size())), Z_OK);
        got.resize(got_size);
        ASSERT_EQ(got, want);
        // The same frame, the same file.
        EXPECT_EQ(png::png_indexed(px.data(), width, height, static_cast<std::size_t>(width), pal, colours), file);
    }
}

// A colouring page compresses to a small share of its rows.
TEST(PngWriterDeflate, AFewFlatRegionsTakeAFewKilobytes) {
    std::vector<std::uint8_t> px(640 * 400, 15);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x % 97 == 0 || y % 61 == 0) px[y * 640 + x] = 0;  // black lines
            else if ((x / 97 + y / 61) % 3 == 0) px[y * 640 + x] = 4;
        }
    const Rgb pal[16] = {};
    const auto file = png::png_indexed(px.data(), 640, 400, 640, pal, 16);
    EXPECT_LT(file.size(), 8000u) << "compressed " << file.size() << " bytes";
}

TEST(PngWriterLimits, RefusesSizesAndPalettesOutOfRange) {
    const std::uint8_t px[4] = {};
    const Rgb pal[1] = {{1, 2, 3}};
    EXPECT_TRUE(png::png_indexed(px, 0, 1, 1, pal, 1).empty());
    EXPECT_TRUE(png::png_indexed(px, 1, 0, 1, pal, 1).empty());
    EXPECT_TRUE(png::png_indexed(px, 70000, 1, 1, pal, 1).empty());
    EXPECT_TRUE(png::png_indexed(px, 1, 1, 1, pal, 0).empty());
    EXPECT_TRUE(png::png_indexed(px, 1, 1, 1, pal, 257).empty());
    EXPECT_FALSE(png::png_indexed(px, 2, 2, 2, pal, 1).empty());
}

TEST(PngWriterChecksums, MatchTheKnownValues) {
    const std::string check = "123456789";
    auto bytes = [](const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
    EXPECT_EQ(png::crc32(bytes(check), check.size()), 0xCBF43926u);
    // In pieces, as over a chunk's type and data.
    EXPECT_EQ(png::crc32(bytes(check) + 4, 5, png::crc32(bytes(check), 4)), 0xCBF43926u);
    // Against zlib's, over a long run.
    const std::vector<std::uint8_t> ones(100000, 0xFF);
    EXPECT_EQ(png::crc32(ones.data(), ones.size()), static_cast<std::uint32_t>(::crc32(0, ones.data(), 100000)));
}

}  // namespace
