// The picture file format as the encoder writes it and as the tool judges it.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"

namespace {

using sdfformat::kPixels;

std::int32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::vector<std::uint8_t> white_page() { return std::vector<std::uint8_t>(kPixels, 15); }

TEST(SdfHeader, PlainLayoutFieldByField) {
    const auto file = sdfformat::encode_picture(white_page(), "A cat");
    ASSERT_GE(file.size(), 102u);
    EXPECT_EQ(0, std::memcmp(&file[0], "PSDF", 4));                // kunye
    EXPECT_EQ(0, std::memcmp(&file[4], "pembol-sdf\0\0\0\0\0", 15));  // ureten, NUL padded
    EXPECT_EQ(0, file[19]);                                         // kod
    EXPECT_EQ(0, file[20]);                                         // oran
    EXPECT_EQ(320, get32(file, 21));                                // xlong
    EXPECT_EQ(200, get32(file, 25));                                // ylong
    EXPECT_EQ(4, file[29]);                                         // renkbit
    EXPECT_EQ(102, get32(file, 30));                                // databas
    EXPECT_EQ(0, std::memcmp(&file[34], "A cat\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));  // acikla
    for (int c = 0; c < 16; ++c) {                                  // anarenk
        EXPECT_EQ(sdfformat::kPalette[c].r, file[54 + 3 * c]) << c;
        EXPECT_EQ(sdfformat::kPalette[c].g, file[55 + 3 * c]) << c;
        EXPECT_EQ(sdfformat::kPalette[c].b, file[56 + 3 * c]) << c;
    }
}

TEST(SdfHeader, BytesRoundTripEveryField) {
    sdfformat::Header h;
    h.kunye = -123456789;
    for (int k = 0; k < 15; ++k) h.ureten[k] = static_cast<std::uint8_t>(k + 1);
    h.kod = 200;
    h.oran = 7;
    h.xlong = 0x12345678;
    h.ylong = -2;
    h.renkbit = 8;
    h.databas = 4096;
    for (int k = 0; k < 20; ++k) h.acikla[k] = static_cast<std::uint8_t>(100 + k);
    for (int k = 0; k < 48; ++k) h.anarenk[k] = static_cast<std::uint8_t>(255 - k);
    const auto bytes = h.to_bytes();
    const std::vector<std::uint8_t> v(bytes.begin(), bytes.end());
    EXPECT_EQ(0x12345678, get32(v, 21));
    EXPECT_EQ(-2, get32(v, 25));
    const sdfformat::Header back = sdfformat::Header::from_bytes(bytes.data());
    EXPECT_EQ(bytes, back.to_bytes());
    EXPECT_EQ(h.kunye, back.kunye);
    EXPECT_EQ(h.databas, back.databas);
}

TEST(SdfHeader, TitleIsCutToItsTwentyBytes) {
    struct Case {
        std::string title;
        std::string stored;  // the field up to its first NUL
    };
    const Case cases[] = {
        {"", ""},
        {"Cat", "Cat"},
        {"exactly twenty bytes", "exactly twenty bytes"},
        {"a house with a garden and a tree", "a house with a garde"},
        // "ü" is two bytes; at bytes 19 and 20 it would be cut in half, so it goes.
        {"nineteen bytes abcd\xC3\xBC", "nineteen bytes abcd"},
    };
    for (const Case& c : cases) {
        const auto h = sdfformat::plain_header(c.title);
        const std::string stored(reinterpret_cast<const char*>(h.acikla.data()),
                                 strnlen(reinterpret_cast<const char*>(h.acikla.data()), 20));
        EXPECT_EQ(c.stored, stored) << c.title;
        for (std::size_t k = stored.size(); k < 20; ++k) EXPECT_EQ(0, h.acikla[k]) << c.title;
    }
}

TEST(SdfRuns, EveryColourRoundTripsInRunsOfEveryLength) {
    // Each colour in runs of 1 to 31 pixels, so that long runs are split.
    std::vector<std::uint8_t> px;
    for (int len = 1; len <= 31 && px.size() < kPixels; ++len)
        for (int c = 0; c < 16 && px.size() < kPixels; ++c) px.insert(px.end(), len, static_cast<std::uint8_t>(c));
    px.resize(kPixels, 15);
    const auto file = sdfformat::encode_picture(px, "");
    for (std::size_t k = 102; k < file.size(); ++k) {
        const int len = file[k] >> 4;
        ASSERT_GE(len, 1) << "byte " << k;
        ASSERT_LE(len, 15) << "byte " << k;
    }
    EXPECT_TRUE(sdfformat::examine(file).well_formed());
    EXPECT_EQ(px, sdfformat::expand_runs(file));
}

TEST(SdfRuns, PlainPageIsRunsOfFifteenWithTheRestAtTheEnd) {
    // 64000 = 4266 * 15 + 10: the runs ignore the row and page ends.
    const auto runs = sdfformat::encode_runs(white_page());
    ASSERT_EQ(4267u, runs.size());
    for (std::size_t k = 0; k + 1 < runs.size(); ++k) ASSERT_EQ(0xFF, runs[k]) << k;
    EXPECT_EQ(0xAF, runs.back());
}

TEST(SdfRuns, RunsCarryOnAcrossRowAndPageEnds) {
    auto px = white_page();
    // Colour 3 from x = 310 of row 0 to x = 9 of row 1: 20 pixels.
    for (int k = 310; k < 330; ++k) px[k] = 3;
    // Colour 12 over the page end: 4 pixels at the end of page 0, 6 in page 1.
    for (int k = sdfformat::kPagePixels - 4; k < sdfformat::kPagePixels + 6; ++k) px[k] = 12;
    // Colour 5 over the very last pixels of the picture.
    for (int k = kPixels - 7; k < kPixels; ++k) px[k] = 5;
    const auto runs = sdfformat::encode_runs(px);

    // Decode by hand: the colour-3 pixels come as one run of 15 and one of 5,
    // not split at the row end; colour 12 as one run of 10 over the page end.
    std::size_t pixel = 0;
    std::vector<std::pair<std::size_t, std::uint8_t>> starts;  // where each run starts
    for (std::uint8_t b : runs) {
        starts.push_back({pixel, b});
        pixel += b >> 4;
    }
    EXPECT_EQ(static_cast<std::size_t>(kPixels), pixel);
    auto run_at = [&](std::size_t at) -> int {
        for (const auto& s : starts)
            if (s.first == at) return s.second;
        return -1;
    };
    EXPECT_EQ(0xF3, run_at(310));
    EXPECT_EQ(0x53, run_at(325));
    EXPECT_EQ(0xAC, run_at(sdfformat::kPagePixels - 4));
    EXPECT_EQ(0x75, run_at(kPixels - 7));
    EXPECT_EQ(px, sdfformat::expand_runs(sdfformat::encode_picture(px, "")));
}

TEST(SdfExamine, FaultsOfFilesThatAreNotPictures) {
    const auto good = sdfformat::encode_picture(white_page(), "");
    auto with32 = [&](std::size_t at, std::int32_t v) {
        auto f = good;
        for (int k = 0; k < 4; ++k) f[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
        return f;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto appended = [&](std::vector<std::uint8_t> extra) {
        auto f = good;
        f.insert(f.end(), extra.begin(), extra.end());
        return f;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* fault;  // part of the fault text; "" when the file is good
    };
    const Case cases[] = {
        {"plain picture", good, ""},
        {"empty file", {}, "header cut short: the file has 0 bytes"},
        {"header cut short", cut(101), "header cut short: the file has 101 bytes, a header needs 102"},
        {"header only", cut(102), "runs give 0 of 64000 pixels"},
        {"last run missing", cut(good.size() - 1), "runs give 63990 of 64000 pixels"},
        {"width 321", with32(21, 321), "size is 321 x 200, a picture is 320 x 200"},
        {"height 100", with32(25, 100), "size is 320 x 100"},
        {"data start negative", with32(30, -1), "data start -1 lies outside the file"},
        {"data start past the end", with32(30, static_cast<std::int32_t>(good.size() + 1)), "lies outside the file"},
        {"zero-length runs and more data", appended({0x00, 0x00, 0xF1}), ""},
    };
    for (const Case& c : cases) {
        const sdfformat::Layout l = sdfformat::examine(c.file);
        if (*c.fault == '\0') {
            EXPECT_TRUE(l.well_formed()) << c.what << ": " << l.fault;
        } else {
            EXPECT_NE(std::string::npos, l.fault.find(c.fault)) << c.what << ": got \"" << l.fault << "\"";
        }
    }
}

TEST(SdfExamine, CountsDataAndRuns) {
    auto file = sdfformat::encode_picture(white_page(), "");
    file.insert(file.end(), {0x00, 0x30});
    const sdfformat::Layout l = sdfformat::examine(file);
    EXPECT_EQ(file.size(), l.file_size);
    EXPECT_EQ(4269u, l.data_bytes);
    EXPECT_EQ(64003, l.run_pixels);
    EXPECT_EQ(1u, l.zero_runs);
    EXPECT_TRUE(l.fills_picture());
}

TEST(SdfExamine, HonoursADataStartOtherThanTheHeaderEnd) {
    auto px = white_page();
    px[0] = 4;
    const auto plain = sdfformat::encode_picture(px, "");
    // The same runs 50 bytes further on, behind filler the decoder must skip.
    std::vector<std::uint8_t> moved(plain.begin(), plain.begin() + 102);
    moved.insert(moved.end(), 50, 0x11);
    moved.insert(moved.end(), plain.begin() + 102, plain.end());
    moved[30] = 152;
    EXPECT_TRUE(sdfformat::examine(moved).well_formed());
    EXPECT_EQ(px, sdfformat::expand_runs(moved));
}

}  // namespace
