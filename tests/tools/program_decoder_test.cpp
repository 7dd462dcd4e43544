// The encoder's pictures as the program's own decoder and renderer show them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "dos/dosfile.h"
#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/errors.h"
#include "pembol-sdf/program_decoder.h"
#include "program/GLOBALS.h"

namespace {

using fixtures::TempDir;

// Every colour, runs of every length, and runs across the ends of rows and of
// page 0 (pixel 32000) and the end of the picture.
std::vector<std::uint8_t> busy_page() {
    std::vector<std::uint8_t> px(sdfformat::kPixels, 15);
    std::size_t k = 0;
    for (int len = 1; len <= 40; ++len)
        for (int c = 0; c < 16; ++c)
            for (int j = 0; j < len && k < px.size(); ++j) px[k++] = static_cast<std::uint8_t>(c);
    for (int n = 300; n < 345; ++n) px[n] = 9;                                 // over the end of row 0
    for (int n = sdfformat::kPagePixels - 7; n < sdfformat::kPagePixels + 8; ++n) px[n] = 13;  // over the page end
    for (int n = sdfformat::kPixels - 11; n < sdfformat::kPixels; ++n) px[n] = 2;          // up to the last pixel
    for (int y = 0; y < 200; ++y) px[y * 320 + 319] = static_cast<std::uint8_t>(y % 16);
    return px;
}

TEST(ProgramDecoder, ShowsTheEncodersPixels) {
    TempDir dir;
    const auto px = busy_page();
    fixtures::write_bytes(dir / "busy.sdf", sdfformat::encode_picture(px, "busy"));
    EXPECT_EQ(px, psdf::decode_with_program(dir / "busy.sdf", fixtures::read_bytes(dir / "busy.sdf"), 1));
    EXPECT_EQ(0, platform::dos_open_stream_count());
    EXPECT_EQ(nullptr, pembol::ac);
}

TEST(ProgramDecoder, DoubledEachPixelIsATwoByTwoBlock) {
    TempDir dir;
    const auto px = busy_page();
    fixtures::write_bytes(dir / "busy.sdf", sdfformat::encode_picture(px, ""));
    const auto big = psdf::decode_with_program(dir / "busy.sdf", fixtures::read_bytes(dir / "busy.sdf"), 2);
    ASSERT_EQ(640u * 400u, big.size());
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(px[(y / 2) * 320 + x / 2], big[y * 640 + x]) << x << "," << y;
}

TEST(ProgramDecoder, EachPictureIsDecodedAfresh) {
    // A second picture shows only its own pixels, and the first again the same.
    TempDir dir;
    const auto busy = busy_page();
    std::vector<std::uint8_t> plain(sdfformat::kPixels, 4);
    fixtures::write_bytes(dir / "a.sdf", sdfformat::encode_picture(busy, ""));
    fixtures::write_bytes(dir / "b.sdf", sdfformat::encode_picture(plain, ""));
    EXPECT_EQ(640u * 400u, psdf::decode_with_program(dir / "a.sdf", fixtures::read_bytes(dir / "a.sdf"), 2).size());
    EXPECT_EQ(plain, psdf::decode_with_program(dir / "b.sdf", fixtures::read_bytes(dir / "b.sdf"), 1));
    EXPECT_EQ(busy, psdf::decode_with_program(dir / "a.sdf", fixtures::read_bytes(dir / "a.sdf"), 1));
}

TEST(ProgramDecoder, ReadOnlyPictureOpens) {
    TempDir dir;
    const auto px = busy_page();
    fixtures::write_bytes(dir / "ro.sdf", sdfformat::encode_picture(px, ""));
    ASSERT_EQ(0, chmod((dir / "ro.sdf").c_str(), 0444));
    EXPECT_EQ(px, psdf::decode_with_program(dir / "ro.sdf", fixtures::read_bytes(dir / "ro.sdf"), 1));
}

TEST(ProgramDecoder, AFileGoneSinceItWasReadIsDrawnFromItsBytes) {
    // What a pipe handed over cannot be read a second time: the file is gone
    // by the time the program draws it, and no stream is left open.
    TempDir dir;
    const auto px = busy_page();
    fixtures::write_bytes(dir / "gone.sdf", sdfformat::encode_picture(px, ""));
    const auto bytes = fixtures::read_bytes(dir / "gone.sdf");
    ASSERT_EQ(0, ::unlink((dir / "gone.sdf").c_str()));
    EXPECT_EQ(px, psdf::decode_with_program(dir / "gone.sdf", bytes, 1));
    EXPECT_EQ(0, platform::dos_open_stream_count());
}

}  // namespace
