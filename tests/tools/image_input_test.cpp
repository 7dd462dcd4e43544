// Reading the images encode takes: PNG of every layout, JPEG with its EXIF
// orientation, and the limits that refuse an image before it is read.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "fixtures.h"
#include "images/exif.h"
#include "images/image_input.h"
#include "pagemaker/errors.h"

namespace {

using fixtures::TempDir;

std::string error_of(const std::string& path) {
    try {
        psdf::read_image(path);
    } catch (const psdf::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// 6 x 3 pixels: grey levels a 1-bit file can hold in the first row, a 2-bit
// one in the second (multiples of 85), a 4-bit one in the third (of 17); half
// the pixels of the last row half transparent, its first one wholly.
std::vector<std::uint8_t> sample_pixels(int bit_depth, bool alpha) {
    const int step = bit_depth == 1 ? 255 : bit_depth == 2 ? 85 : bit_depth == 4 ? 17 : 1;
    std::vector<std::uint8_t> rgba;
    for (int k = 0; k < 18; ++k) {
        const int v = (k * 37 % 256) / step * step;
        const std::uint8_t a = !alpha || k < 12 ? 255 : k == 12 ? 0 : k % 2 ? 128 : 255;
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), a});
    }
    return rgba;
}

class PngKinds : public ::testing::TestWithParam<fixtures::PngKind> {};

TEST_P(PngKinds, ReadAsTheSameEightBitPixels) {
    const fixtures::PngKind& kind = GetParam();
    TempDir dir;
    const bool alpha = (kind.colour_type & PNG_COLOR_MASK_ALPHA) != 0 || kind.colour_type == PNG_COLOR_TYPE_PALETTE;
    const bool grey = (kind.colour_type & PNG_COLOR_MASK_COLOR) == 0;
    auto rgba = sample_pixels(grey ? kind.bit_depth : 8, alpha);
    if (!grey) {
        // Colours, not greys: red and blue stray from green.
        for (std::size_t k = 0; k < rgba.size(); k += 4) {
            rgba[k] = static_cast<std::uint8_t>(255 - rgba[k]);
            rgba[k + 2] = static_cast<std::uint8_t>(rgba[k + 2] / 2);
        }
    }
    fixtures::write_png_kind(dir / "in.png", 6, 3, rgba, kind);
    const psdf::RgbaImage image = psdf::read_image(dir / "in.png");
    ASSERT_EQ(6, image.width);
    ASSERT_EQ(3, image.height);
    EXPECT_EQ(rgba, image.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PngKinds,
    ::testing::Values(fixtures::PngKind{"grey1", PNG_COLOR_TYPE_GRAY, 1, false},
                      fixtures::PngKind{"grey2", PNG_COLOR_TYPE_GRAY, 2, false},
                      fixtures::PngKind{"grey4", PNG_COLOR_TYPE_GRAY, 4, false},
                      fixtures::PngKind{"grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                      fixtures::PngKind{"grey16", PNG_COLOR_TYPE_GRAY, 16, false},
                      fixtures::PngKind{"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      fixtures::PngKind{"greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
                      fixtures::PngKind{"palette8", PNG_COLOR_TYPE_PALETTE, 8, false},
                      fixtures::PngKind{"palette8interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
                      fixtures::PngKind{"rgb8", PNG_COLOR_TYPE_RGB, 8, false},
                      fixtures::PngKind{"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                      fixtures::PngKind{"rgb8interlaced", PNG_COLOR_TYPE_RGB, 8, true},
                      fixtures::PngKind{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                      fixtures::PngKind{"rgba16interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A grey image of 2 x 3 blocks, 16 pixels each, all of different brightness:
// which block lands where shows how the image was turned.
constexpr int kBlock = 16;
const int kBlocks[3][2] = {{0, 50}, {100, 150}, {200, 250}};  // [row][column] as stored

std::vector<std::uint8_t> blocks_image() {
    std::vector<std::uint8_t> grey(2 * kBlock * 3 * kBlock);
    for (int y = 0; y < 3 * kBlock; ++y)
        for (int x = 0; x < 2 * kBlock; ++x) grey[y * 2 * kBlock + x] = static_cast<std::uint8_t>(kBlocks[y / kBlock][x / kBlock]);
    return grey;
}

struct Turn {
    int orientation;
    bool big_endian;
    int width, height;  // in blocks, as shown
    int shown[3][3];    // brightness of each block as shown, [row][column]
};

class JpegOrientation : public ::testing::TestWithParam<Turn> {};

TEST_P(JpegOrientation, IsHonoured) {
    const Turn& t = GetParam();
    TempDir dir;
    fixtures::write_jpeg(dir / "in.jpg", 2 * kBlock, 3 * kBlock, blocks_image(), 1, 95, t.orientation, t.big_endian);
    const psdf::RgbaImage image = psdf::read_image(dir / "in.jpg");
    ASSERT_EQ(t.width * kBlock, image.width);
    ASSERT_EQ(t.height * kBlock, image.height);
    for (int by = 0; by < t.height; ++by) {
        for (int bx = 0; bx < t.width; ++bx) {
            const std::size_t centre = static_cast<std::size_t>(by * kBlock + kBlock / 2) * image.width + bx * kBlock + kBlock / 2;
            EXPECT_NEAR(t.shown[by][bx], image.rgba[4 * centre], 6) << "block " << bx << "," << by;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Exif, JpegOrientation,
    ::testing::Values(Turn{0, false, 2, 3, {{0, 50}, {100, 150}, {200, 250}}},     // no EXIF
                      Turn{1, false, 2, 3, {{0, 50}, {100, 150}, {200, 250}}},
                      Turn{2, false, 2, 3, {{50, 0}, {150, 100}, {250, 200}}},
                      Turn{3, true, 2, 3, {{250, 200}, {150, 100}, {50, 0}}},
                      Turn{4, false, 2, 3, {{200, 250}, {100, 150}, {0, 50}}},
                      Turn{5, false, 3, 2, {{0, 100, 200}, {50, 150, 250}}},
                      Turn{6, true, 3, 2, {{200, 100, 0}, {250, 150, 50}}},     // a phone held upright
                      Turn{7, false, 3, 2, {{250, 150, 50}, {200, 100, 0}}},
                      Turn{8, false, 3, 2, {{50, 150, 250}, {0, 100, 200}}}),
    [](const auto& info) { return "orientation" + std::to_string(info.param.orientation); });

TEST(Exif, DamagedDataGiveTheImageAsStored) {
    // A well-formed body, then the same cut or spoilt in each way a reader
    // could trip over: each gives 1, and none reads past its end.
    const std::vector<std::uint8_t> good = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                            1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(6, psdf::exif_orientation(good.data(), good.size()));
    for (std::size_t cut = 0; cut < 26; ++cut) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(1, psdf::exif_orientation(part.data(), part.size())) << "cut at " << cut;
    }
    struct Spoilt {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Spoilt cases[] = {
        {"not Exif", 0, 'e'},           {"no byte order", 6, 'X'},       {"not 42", 8, 43},
        {"IFD past the end", 10, 200},  {"IFD at the far end", 13, 0xff}, {"another tag, then the end", 16, 0x13},
        {"not a SHORT", 18, 4},         {"two values", 20, 2},            {"orientation 9", 24, 9},
        {"orientation 0", 24, 0},
    };
    for (const Spoilt& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.value;
        EXPECT_EQ(1, psdf::exif_orientation(bytes.data(), bytes.size())) << c.what;
    }
}

// The image's IHDR (PNG) or SOF (JPEG) made to claim another size.
void claim_size(std::vector<std::uint8_t>& file, bool png, std::uint32_t width, std::uint32_t height) {
    if (png) {
        for (int k = 0; k < 4; ++k) {
            file[16 + k] = static_cast<std::uint8_t>(width >> (24 - 8 * k));
            file[20 + k] = static_cast<std::uint8_t>(height >> (24 - 8 * k));
        }
        // The chunk's checksum over its type and data, so that only the size is wrong.
        std::uint32_t crc = 0xffffffffu;
        for (std::size_t k = 12; k < 29; ++k) {
            crc ^= file[k];
            for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
        crc ^= 0xffffffffu;
        for (int k = 0; k < 4; ++k) file[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        return;
    }
    for (std::size_t k = 2; k + 8 < file.size(); ++k) {
        if (file[k] == 0xff && file[k + 1] == 0xc0) {  // SOF0: length, precision, height, width
            file[k + 5] = static_cast<std::uint8_t>(height >> 8);
            file[k + 6] = static_cast<std::uint8_t>(height);
            file[k + 7] = static_cast<std::uint8_t>(width >> 8);
            file[k + 8] = static_cast<std::uint8_t>(width);
            return;
        }
    }
    FAIL() << "no SOF0 marker";
}

TEST(ImageInput, RefusesWhatItCannotOrMustNotRead) {
    TempDir dir;
    fixtures::write_grey_png(dir / "small.png", 16, 16, std::vector<std::uint8_t>(256, 200));
    fixtures::write_jpeg(dir / "small.jpg", 16, 16, std::vector<std::uint8_t>(256, 200), 1, 90);
    auto png = fixtures::read_bytes(dir / "small.png");
    auto jpeg = fixtures::read_bytes(dir / "small.jpg");
    auto huge_png = png, huge_jpeg = jpeg;
    claim_size(huge_png, true, 10000, 5000);
    claim_size(huge_jpeg, false, 10000, 5000);
    fixtures::write_bytes(dir / "huge.png", huge_png);
    fixtures::write_bytes(dir / "huge.jpg", huge_jpeg);
    fixtures::write_bytes(dir / "cut.jpg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)));
    fixtures::write_text(dir / "notes.jpg", "a JPEG by name only\n");
    fixtures::write_bytes(dir / "claims.png", fixtures::png_claiming(40'000'000, 1));
    fixtures::write_bytes(dir / "tall.png", fixtures::png_claiming(1, 40'000'000));
    {
        // Longer than any image read, and not one byte of it on the disc.
        std::FILE* f = std::fopen((dir / "vast.png").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
        std::filesystem::resize_file(dir / "vast.png", std::uintmax_t{1} << 34);
    }
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"huge.png", "huge.png: image too large (10000 x 5000): pembol-sdf reads images of up to 40 million pixels"},
        {"huge.jpg", "huge.jpg: image too large (10000 x 5000): pembol-sdf reads images of up to 40 million pixels"},
        {"vast.png", "vast.png: too large: 17179869184 bytes (pembol-sdf reads images of up to 256 MiB)"},
        {"cut.jpg", "cut.jpg: damaged JPEG file: it ends too soon"},
        {"claims.png", "claims.png: damaged PNG file: its 69 bytes cannot hold the 40000000 x 1 pixels its header claims"},
        {"tall.png", "tall.png: damaged PNG file: its 69 bytes cannot hold the 1 x 40000000 pixels its header claims"},
        {"notes.jpg", "notes.jpg: not a PNG or JPEG file"},
        {"none.jpg", "none.jpg: cannot open: No such file or directory"},
    };
    for (const Case& c : cases) EXPECT_EQ(dir / c.message, error_of(dir / c.file));
    EXPECT_EQ(16, psdf::read_image(dir / "small.jpg").width);
}

TEST(ImageInput, APipeIsJudgedByWhatItHolds) {
    // A pipe's length is not known beforehand: it is read, within the
    // limit, and then judged as a file of that length.
    TempDir dir;
    fixtures::write_grey_png(dir / "small.png", 16, 16, std::vector<std::uint8_t>(256, 200));
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {fixtures::png_claiming(40'000'000, 1),
         "damaged PNG file: its 69 bytes cannot hold the 40000000 x 1 pixels its header claims"},
        {fixtures::read_bytes(dir / "small.png"), "(no error)"},
    };
    for (const auto& [bytes, message] : cases) {
        const std::string fifo = dir / "pipe.png";
        ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
        const std::vector<std::uint8_t>& sent = bytes;  // clang 14 cannot capture a structured binding
        std::thread writer([&] { fixtures::write_bytes(fifo, sent); });
        EXPECT_EQ(message == "(no error)" ? message : fifo + ": " + message, error_of(fifo));
        writer.join();
        std::filesystem::remove(fifo);
    }
}

}  // namespace
