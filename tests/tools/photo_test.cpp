// Line art from photos and scans: Otsu's threshold, the adaptive threshold
// of --photo and its cleaning, and the drawing's cut edge kept by --fit.
#include <gtest/gtest.h>

#include <set>

#include "convert.h"
#include "fixtures.h"
#include "photo.h"
#include "regions.h"

namespace {

using fixtures::Page;

// A grey page as an RGBA image.
psdf::RgbaImage image_of(const Page& grey) {
    psdf::RgbaImage img;
    img.width = grey.width;
    img.height = grey.height;
    img.rgba.resize(4 * grey.px.size());
    for (std::size_t k = 0; k < grey.px.size(); ++k) {
        img.rgba[4 * k] = img.rgba[4 * k + 1] = img.rgba[4 * k + 2] = grey.px[k];
        img.rgba[4 * k + 3] = 255;
    }
    return img;
}

psdf::ConvertOptions lineart(bool fit = false, int threshold = -1) {
    psdf::ConvertOptions o;
    o.lineart = true;
    o.fit = fit;
    o.threshold = threshold;
    return o;
}

TEST(Otsu, SplitsBetweenInkAndPaperAndFindsNoneOnAnEvenPage) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint64_t>> counts;  // brightness, pixels
        int lowest, highest;                                // the threshold lies in [lowest, highest]
    };
    const Case cases[] = {
        {"black on white", {{0, 500}, {255, 9500}}, 1, 255},
        {"light grey on white", {{190, 800}, {250, 9200}}, 191, 250},
        {"dark paper, darker ink", {{20, 300}, {90, 9700}}, 21, 90},
        {"blank white page", {{255, 10000}}, 128, 128},
        {"grey paper with grain", {{200, 3000}, {205, 4000}, {210, 3000}}, 128, 128},
    };
    for (const Case& c : cases) {
        std::array<std::uint64_t, 256> h{};
        for (auto [v, n] : c.counts) h[v] = n;
        const int t = psdf::otsu_threshold(h);
        EXPECT_GE(t, c.lowest) << c.what;
        EXPECT_LE(t, c.highest) << c.what;
    }
}

TEST(Otsu, KeepsALightGreyDrawingThatMidGreyLoses) {
    const auto img = image_of(fixtures::three_boxes(190, 250));
    const auto picked = psdf::analyse_page(psdf::to_picture(img, lineart(), "x"));
    EXPECT_EQ(4u, picked.regions.size());  // the three boxes and the outside
    EXPECT_EQ(0, picked.small_regions);
    const auto fixed = psdf::analyse_page(psdf::to_picture(img, lineart(false, 128), "x"));
    EXPECT_EQ(1u, fixed.regions.size());   // the lines are gone
    // A black drawing comes out as it did with the fixed threshold.
    const auto black = image_of(fixtures::three_boxes(0, 255));
    EXPECT_EQ(psdf::to_picture(black, lineart(false, 128), "x"), psdf::to_picture(black, lineart(), "x"));
}

TEST(Photo, EvensOutTheLightWherePlainLineArtFails) {
    const auto img = image_of(fixtures::photographed_boxes(960, 600));
    psdf::ConvertOptions photo = lineart(true);
    photo.photo = true;
    const auto good = psdf::analyse_page(psdf::to_picture(img, photo, "x"));
    EXPECT_EQ(10u, good.regions.size());  // the nine boxes and the paper around them
    EXPECT_EQ(0, good.small_regions);
    EXPECT_TRUE(good.faults.empty());
    const auto plain = psdf::analyse_page(psdf::to_picture(img, lineart(true), "x"));
    EXPECT_NE(10u, plain.regions.size());
    std::cout << "plain: " << plain.regions.size() << " regions, " << plain.small_regions << " small\n";
}

TEST(Photo, CleansLoneSpecksOfInkAndPaper) {
    Page p(40, 30, 15);
    p.fill(5, 5, 6, 6, 0);       // a 4-pixel speck of ink
    p.fill(20, 5, 35, 25, 0);    // a blot ...
    p.set(27, 15, 15);           // ... with a pinhole of paper
    p.fill(2, 20, 12, 22, 0);    // a short thick line, kept
    const int cleaned = psdf::clean_specks(p.px, p.width, p.height, 8);
    EXPECT_EQ(2, cleaned);
    EXPECT_EQ(15, p.at(5, 5));
    EXPECT_EQ(0, p.at(27, 15));
    EXPECT_EQ(0, p.at(7, 21));
}

// A 3 x 3 jigsaw twice as wide as a picture: its lines run to the image's
// edge, and the edge closes the pieces along it. Fitted, it has white bands
// above and below.
Page jigsaw() {
    Page p(1280, 400, 255);
    for (int k = 1; k < 3; ++k) {
        p.fill(1280 * k / 3 - 4, 0, 1280 * k / 3 + 3, 399, 0);
        p.fill(0, 400 * k / 3 - 4, 1279, 400 * k / 3 + 3, 0);
    }
    return p;
}

TEST(FitEdge, KeepsThePiecesThatTheImagesEdgeCut) {
    const auto img = image_of(jigsaw());
    const auto framed = psdf::analyse_page(psdf::to_picture(img, lineart(true), "x"));
    psdf::ConvertOptions open = lineart(true);
    open.frame = false;
    const auto leaking = psdf::analyse_page(psdf::to_picture(img, open, "x"));
    // Each piece's centre, in picture pixels: the image lies at y 50 to 149.
    auto regions_of_pieces = [](const psdf::PageReport& r) {
        std::set<int> ids;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) ids.insert(r.region_of[(50 + 17 + 33 * row) * 320 + 53 + 107 * col]);
        return ids;
    };
    const auto pieces = regions_of_pieces(framed);
    EXPECT_EQ(9u, pieces.size());
    EXPECT_EQ(0u, pieces.count(-1));
    // The bands are regions of their own, apart from every piece.
    EXPECT_EQ(0u, pieces.count(framed.region_of[10 * 320 + 160]));
    EXPECT_EQ(0u, pieces.count(framed.region_of[190 * 320 + 160]));
    EXPECT_EQ(11u, framed.regions.size());
    // Left open, the top and bottom rows run into the bands: 5 regions.
    EXPECT_EQ(5u, regions_of_pieces(leaking).size());
}

TEST(FitEdge, LeavesADrawingClearOfItsEdgeAsItWas) {
    Page p(640, 200, 255);
    p.outline(200, 40, 440, 160, 0, 4);
    const auto img = image_of(p);
    psdf::ConvertOptions open = lineart(true);
    open.frame = false;
    EXPECT_EQ(psdf::to_picture(img, open, "x"), psdf::to_picture(img, lineart(true), "x"));
}

TEST(FitEdge, AThinBandBesideACutEdgeGoesBlack) {
    // 320 x 196 fits at full size with bands of 2 rows above and below.
    Page p(320, 196, 255);
    p.fill(159, 0, 161, 195, 0);  // a line from the top edge to the bottom
    const auto px = psdf::to_picture(image_of(p), lineart(true), "x");
    for (int x = 0; x < 320; ++x)
        for (int y : {0, 1, 198, 199}) ASSERT_EQ(0, px[y * 320 + x]) << x << "," << y;
    const auto r = psdf::analyse_page(px);
    EXPECT_EQ(2u, r.regions.size());
    EXPECT_EQ(0, r.small_regions);
}

}  // namespace
