// Reading PNG files of every kind, and writing pictures as PNG.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "images/png_io.h"
#include "pagemaker/errors.h"

namespace {

using fixtures::TempDir;

// Returns the text of the psdf::Error that reading throws. A file that reads without one gives
// "(no error)", which matches no expected message, and an exception of another type passes through
// and fails the test.
std::string error_of(const std::string& path) {
    try {
        psdf::read_png(path);
    } catch (const psdf::Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(PngIo, WrittenPicturesReadBackInTheDisplayColours) {
    TempDir dir;
    std::vector<std::uint8_t> px(7 * 3);
    // 21 pixels cover all 16 colours, and pixels 16 to 20 start again at 0 to 4.
    for (std::size_t k = 0; k < px.size(); ++k) px[k] = static_cast<std::uint8_t>(k % 16);
    {
        // The block ends the writer's life before the file is read back.
        psdf::OutputFile out(dir / "p.png");
        psdf::write_png(out, 7, 3, px);
        out.commit();
    }
    const psdf::RgbaImage img = psdf::read_png(dir / "p.png");
    // A wrong size must stop the test here, as the loop below indexes four bytes for each pixel
    // written.
    ASSERT_EQ(7, img.width);
    ASSERT_EQ(3, img.height);
    for (std::size_t k = 0; k < px.size(); ++k) {
        const sdfformat::Rgb& want = sdfformat::kPalette[px[k]];
        EXPECT_EQ(want, (sdfformat::Rgb{img.rgba[4 * k], img.rgba[4 * k + 1], img.rgba[4 * k + 2]})) << k;
        EXPECT_EQ(255, img.rgba[4 * k + 3]);
    }
}

// PNG files of every layout (grey, grey with alpha, palette, RGB, RGBA, 1 to
// 16 bits) are the rows of PngKinds in image_input_test.cpp.

TEST(PngIo, FilesThatAreNotPngs) {
    TempDir dir;
    fixtures::write_text(dir / "text.png", "this is not an image at all\n");
    fixtures::write_bytes(dir / "empty.png", {});
    fixtures::write_grey_png(dir / "good.png", 64, 64, std::vector<std::uint8_t>(64 * 64, 99));
    auto good = fixtures::read_bytes(dir / "good.png");
    // 40 bytes hold the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of the next chunk, so
    // the file still starts as a PNG.
    fixtures::write_bytes(dir / "cut.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 40));
    struct Case {
        std::string name, message;
    };
    const Case cases[] = {
        {"missing.png", "missing.png: cannot open: No such file or directory"},
        {"text.png", "text.png: not a PNG file"},
        {"empty.png", "empty.png: not a PNG file"},
        {"cut.png", "cut.png: damaged PNG file: it ends too soon"},
    };
    for (const Case& c : cases) {
        const std::string got = error_of(dir / c.name);
        // Only the start is compared, so a message may go on after the expected text; a shorter
        // one fails.
        EXPECT_EQ(dir / c.message, got.substr(0, (dir / c.message).size())) << got;
    }
}

}  // namespace
