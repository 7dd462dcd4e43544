// From image pixels to picture pixels: nearest colours, the line-art
// threshold, transparency, and fitting other sizes into 320 x 200.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "format/palette.h"
#include "pagemaker/convert.h"
#include "pagemaker/errors.h"
#include "pagemaker/regions.h"

namespace {

using sdfformat::Rgb;

psdf::RgbaImage image_of(int w, int h, Rgb colour, std::uint8_t alpha = 255) {
    psdf::RgbaImage img;
    img.width = w;
    img.height = h;
    // Sized once and filled in place: inserting four bytes a pixel makes
    // GCC 12 in a Release build warn of an overflow that cannot happen
    // (-Wstringop-overflow on std::vector's inlined insert, GCC bug 106199).
    img.rgba.resize(4 * static_cast<std::size_t>(w) * h);
    for (std::size_t k = 0; k < img.rgba.size(); k += 4) {
        img.rgba[k] = colour.r;
        img.rgba[k + 1] = colour.g;
        img.rgba[k + 2] = colour.b;
        img.rgba[k + 3] = alpha;
    }
    return img;
}

void paint(psdf::RgbaImage& img, int x, int y, Rgb c, std::uint8_t alpha = 255) {
    std::uint8_t* p = &img.rgba[4 * (static_cast<std::size_t>(y) * img.width + x)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = alpha;
}

// Fitting as these tests measure it: to the picture's edge, no margin.
psdf::ConvertOptions edge_to_edge(bool lineart) {
    psdf::ConvertOptions o;
    o.lineart = lineart;
    o.fit = true;
    o.margin = 0;
    return o;
}

TEST(Convert, EveryDisplayColourIsItsOwnNearest) {
    for (int c = 0; c < 16; ++c) EXPECT_EQ(c, psdf::nearest_colour(sdfformat::kPalette[c])) << c;
}

TEST(Convert, NearestColourOfColoursInBetween) {
    struct Case {
        Rgb in;
        int out;
    };
    const Case cases[] = {
        {{10, 10, 10}, 0},     {{128, 128, 128}, 7},  {{120, 120, 120}, 8},  {{200, 200, 200}, 7},
        {{230, 230, 230}, 15}, {{250, 80, 80}, 12},   {{180, 90, 10}, 6},    {{0, 0, 120}, 1},
        {{250, 250, 0}, 14},   {{90, 240, 90}, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, psdf::nearest_colour(c.in)) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
}

TEST(Convert, TransparencyIsLaidOverWhite) {
    EXPECT_EQ((Rgb{255, 255, 255}), psdf::over_white(0, 0, 0, 0));
    EXPECT_EQ((Rgb{10, 20, 30}), psdf::over_white(10, 20, 30, 255));
    EXPECT_EQ((Rgb{127, 255, 127}), psdf::over_white(0, 255, 0, 128));
}

TEST(Convert, LineArtThresholdIsHalfBrightness) {
    struct Case {
        Rgb colour;
        std::uint8_t alpha;
        bool black;
    };
    const Case cases[] = {
        {{0, 0, 0}, 255, true},
        {{127, 127, 127}, 255, true},    // just under half
        {{128, 128, 128}, 255, false},   // just over half
        {{255, 0, 0}, 255, true},        // red is dark (76 of 255)
        {{0, 255, 0}, 255, false},       // green is bright (150 of 255)
        {{0, 0, 0}, 0, false},           // transparent black is paper
        {{0, 0, 0}, 130, true},          // over white: 125
        {{0, 0, 0}, 126, false},         // over white: 129
    };
    for (const Case& c : cases) {
        const auto img = image_of(1, 1, c.colour, c.alpha);
        const auto px = psdf::to_indexes(img, true);
        EXPECT_EQ(c.black ? 0 : 15, px[0]) << int(c.colour.r) << "," << int(c.colour.g) << ","
                                          << int(c.colour.b) << " alpha " << int(c.alpha);
    }
}

TEST(Convert, WrongSizeWithoutFitIsRefused) {
    for (auto [w, h] : {std::pair{321, 200}, std::pair{320, 199}, std::pair{640, 400}}) {
        try {
            psdf::to_picture(image_of(w, h, {255, 255, 255}), {}, "in.png");
            ADD_FAILURE() << w << " x " << h << " was accepted";
        } catch (const psdf::Error& e) {
            const std::string m = e.what();
            EXPECT_NE(std::string::npos, m.find("in.png: image is " + std::to_string(w) + " x " + std::to_string(h)))
                << m;
            EXPECT_NE(std::string::npos, m.find("--fit")) << m;
        }
    }
}

TEST(Convert, FitPlacesTheImageCentredKeepingItsProportions) {
    struct Case {
        int w, h;
        psdf::Placement p;
    };
    const Case cases[] = {
        {320, 200, {0, 0, 320, 200}},  {640, 400, {0, 0, 320, 200}}, {640, 200, {0, 50, 320, 100}},
        {100, 200, {110, 0, 100, 200}}, {160, 100, {0, 0, 320, 200}}, {1, 1, {60, 0, 200, 200}},
        {3000, 10, {0, 99, 320, 1}},
    };
    for (const Case& c : cases) {
        const psdf::Placement p = psdf::fit_placement(c.w, c.h);
        EXPECT_EQ(c.p.x, p.x) << c.w << " x " << c.h;
        EXPECT_EQ(c.p.y, p.y) << c.w << " x " << c.h;
        EXPECT_EQ(c.p.width, p.width) << c.w << " x " << c.h;
        EXPECT_EQ(c.p.height, p.height) << c.w << " x " << c.h;
    }
}

TEST(Convert, FitLeavesWhiteAroundAWideImage) {
    // 640 x 200 of red: red rows 50 to 149, white above and below.
    const auto px = psdf::to_picture(image_of(640, 200, {170, 0, 0}), edge_to_edge(false), "x");
    ASSERT_EQ(64000u, px.size());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; x += 53)
            ASSERT_EQ(y >= 50 && y < 150 ? 4 : 15, px[y * 320 + x]) << x << "," << y;
}

TEST(Convert, ShrinkingKeepsThinOutlinesSolidAndClosed) {
    // A box drawn with 1-pixel lines in a 1280 x 800 image, shrunk four times:
    // its outline must survive whole, so the inside stays a closed region.
    psdf::RgbaImage img = image_of(1280, 800, {255, 255, 255});
    for (int x = 401; x <= 881; ++x) {
        paint(img, x, 201, {0, 0, 0});
        paint(img, x, 601, {0, 0, 0});
    }
    for (int y = 201; y <= 601; ++y) {
        paint(img, 401, y, {0, 0, 0});
        paint(img, 881, y, {0, 0, 0});
    }
    for (bool lineart : {true, false}) {
        const auto px = psdf::to_picture(img, edge_to_edge(lineart), "x");
        const auto report = psdf::analyse_page(px);
        EXPECT_TRUE(report.colouring_page);
        EXPECT_EQ(2u, report.regions.size()) << (lineart ? "line art" : "colour");
        EXPECT_EQ(1, report.closed_regions);
        for (int x = 100; x <= 220; ++x) EXPECT_EQ(0, px[50 * 320 + x]) << x;  // the top line, whole
    }
}

TEST(Convert, GrowingMakesEachPixelABlock) {
    // A 160 x 100 image doubles: each pixel becomes a 2 x 2 block.
    psdf::RgbaImage img = image_of(160, 100, {255, 255, 255});
    paint(img, 0, 0, {0, 0, 170});
    paint(img, 159, 99, {0, 170, 0});
    paint(img, 80, 50, {0, 0, 0});
    const auto px = psdf::to_picture(img, edge_to_edge(false), "x");
    auto at = [&](int x, int y) { return px[y * 320 + x]; };
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(1, at(dx, dy));
            EXPECT_EQ(2, at(318 + dx, 198 + dy));
            EXPECT_EQ(0, at(160 + dx, 100 + dy));
        }
    EXPECT_EQ(15, at(2, 0));
    EXPECT_EQ(15, at(162, 100));
    int black = 0;
    for (auto c : px) black += c == 0;
    EXPECT_EQ(4, black);
}

TEST(Convert, ShrinkingColoursTakesTheMostCommonColour) {
    // 640 x 400, halved: each 2 x 2 block holds three of red and one of blue.
    psdf::RgbaImage img = image_of(640, 400, {170, 0, 0});
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 640; x += 2) paint(img, x, y, {0, 0, 170});
    const auto px = psdf::to_picture(img, edge_to_edge(false), "x");
    for (auto c : px) ASSERT_EQ(4, c);
}

TEST(Convert, ShrinkingKeepsThinDiagonalOutlinesClosed) {
    // A diamond of 1-pixel diagonal lines, shrunk four times, at each offset
    // of the lines within the picture pixels: the inside must stay closed.
    for (int offset = 0; offset < 4; ++offset) {
        psdf::RgbaImage img = image_of(1280, 800, {255, 255, 255});
        const int cx = 640 + offset, cy = 400, r = 200;
        for (int k = 0; k <= r; ++k) {
            paint(img, cx - r + k, cy - k, {0, 0, 0});
            paint(img, cx + r - k, cy - k, {0, 0, 0});
            paint(img, cx - r + k, cy + k, {0, 0, 0});
            paint(img, cx + r - k, cy + k, {0, 0, 0});
        }
        const auto report = psdf::analyse_page(psdf::to_picture(img, edge_to_edge(true), "x"));
        EXPECT_EQ(2u, report.regions.size()) << "offset " << offset;
        EXPECT_EQ(1, report.closed_regions) << "offset " << offset;
    }
}

TEST(Convert, ShrinkingDropsLoneFlecks) {
    // One black pixel among the 16 of a picture pixel is dust, not a line.
    psdf::RgbaImage img = image_of(1280, 800, {255, 255, 255});
    paint(img, 401, 201, {0, 0, 0});
    const auto px = psdf::to_picture(img, edge_to_edge(true), "x");
    for (auto c : px) ASSERT_EQ(15, c);
}

TEST(Convert, FittedLineArtLosesPaperFlecksTooSmallToHit) {
    // A 4 x 4 hole in a black blot, halved: a 2 x 2 fleck of paper. On a line
    // drawing it turns black; a coloured picture keeps it as it is.
    psdf::RgbaImage img = image_of(640, 400, {255, 255, 255});
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 120; ++x) paint(img, x, y, {0, 0, 0});
    for (int y = 108; y < 112; ++y)
        for (int x = 108; x < 112; ++x) paint(img, x, y, {255, 255, 255});
    const auto lines = psdf::to_picture(img, edge_to_edge(true), "x");
    const auto colours = psdf::to_picture(img, edge_to_edge(false), "x");
    EXPECT_EQ(0, lines[55 * 320 + 55]);
    EXPECT_EQ(15, colours[55 * 320 + 55]);
    EXPECT_EQ(0, psdf::analyse_page(lines).small_regions);
    EXPECT_EQ(1, psdf::analyse_page(colours).small_regions);
}

}  // namespace
