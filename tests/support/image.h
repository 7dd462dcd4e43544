// The one painter of test images: a grid of colour indexes 0 to 15 that the
// tests draw their fixtures' pictures and their expected screens on, in the
// program's font where they write text, and the one comparison of two images,
// which writes both as PPM files when they differ.
//
//   support::Image want = support::screen();          // 640 x 480, black
//   want.fill(0, 401, 639, 479, sdfformat::kWhite);   // corners inclusive
//   want.text(20, 245, "ari.sdf", sdfformat::kWhite);
//   EXPECT_TRUE(support::same_image(got, want, OUTPUT_DIR, "chooser"));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"

namespace support {

constexpr int kScreenWidth = 640, kScreenHeight = 480;

struct Image {
    int width, height;
    std::vector<std::uint8_t> px;  // row by row

    // A white picture page (320 x 200) unless told otherwise.
    explicit Image(int w = sdfformat::kWidth, int h = sdfformat::kHeight, std::uint8_t colour = sdfformat::kWhite)
        : width(w), height(h), px(static_cast<std::size_t>(w) * h, colour) {}

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // The pixel itself; (x, y) must lie on the image.
    std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }

    // The drawing calls drop whatever falls off the image.
    void set(int x, int y, std::uint8_t c) {
        if (contains(x, y)) at(x, y) = c;
    }
    // The rectangle with both corners included.
    void fill(int x0, int y0, int x1, int y1, std::uint8_t c);
    // The rectangle's outline, `thickness` pixels wide, inside its corners.
    void outline(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness = 1);
    // A text in the 8 x 8 font with its top left at (x, y).
    void text(int x, int y, const std::string& text, std::uint8_t c);
    // Another image with its top left at (left, top), each pixel a scale x scale block.
    void paste(const Image& from, int left, int top, int scale = 1);
};

// A picture page, 320 x 200, in one colour.
inline Image page(std::uint8_t colour = sdfformat::kWhite) { return Image(sdfformat::kWidth, sdfformat::kHeight, colour); }
// The screen, 640 x 480, in one colour.
inline Image screen(std::uint8_t colour = sdfformat::kBlack) { return Image(kScreenWidth, kScreenHeight, colour); }

// The image as a PPM file in the display's colours.
void write_ppm(const Image& image, const std::string& path);

// How two images differ: empty when they are the same; otherwise the count
// and the first few differing pixels.
std::string difference(const Image& got, const Image& want);

// Passes when the images are the same; otherwise writes both to
// `folder`/`name`.got.ppm and .want.ppm and says where.
::testing::AssertionResult same_image(const Image& got, const Image& want, const std::string& folder,
                                      const std::string& name);

// The running test's full name (parameterised ones included), fit for a file name.
std::string test_name();

}  // namespace support
