// Line art from photos and scans: Otsu's threshold, the adaptive threshold
// of --photo and its cleaning, and the drawing's cut edge kept by --fit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "fixtures.h"
#include "pagemaker/convert.h"
#include "pagemaker/photo.h"
#include "pagemaker/regions.h"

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

namespace {

// A ball as an object drawing cropped to its bounding box: a ring 4 pixels
// thick touching all four sides of a 400 x 400 image, a stripe across it,
// and, when `speck`, a fleck of dust on the image's top edge.
Page ball(bool speck) {
    Page p(400, 400, 255);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            const double d = std::hypot(x - 199.5, y - 199.5);
            if (d >= 196 && d <= 200) p.set(x, y, 0);
            if (d < 198 && std::abs(y - 200) <= 2) p.set(x, y, 0);
        }
    if (speck) p.fill(20, 0, 22, 2, 0);
    return p;
}

int background_regions(const psdf::PageReport& r) {
    int n = 0;
    for (const auto& g : r.regions) n += g.touches_edge();
    return n;
}

TEST(FitMargin, AnObjectThatTouchesItsBoundingBoxKeepsOneBackground) {
    for (bool speck : {false, true}) {
        SCOPED_TRACE(speck ? "with a speck on the edge" : "alone");
        const auto img = image_of(ball(speck));
        const auto px = psdf::to_picture(img, lineart(true), "x");
        const auto r = psdf::analyse_page(px);
        EXPECT_EQ(1, background_regions(r));
        EXPECT_EQ(3u, r.regions.size());  // the background and the ball's two halves
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        // The margin: 4 white pixels round the ball, no line along its edge.
        for (int x = 0; x < 320; ++x)
            for (int y : {0, 3, 196, 199}) ASSERT_EQ(15, px[y * 320 + x]) << x << ", " << y;
        for (int y = 0; y < 200; ++y)
            for (int x : {0, 63, 256, 319}) ASSERT_EQ(15, px[y * 320 + x]) << x << ", " << y;
        EXPECT_EQ(0, psdf::edge_crossings(px, psdf::fit_placement(400, 400, psdf::kDefaultMargin)));
    }
}

TEST(FitMargin, AnOutlineNearTheImagesEdgePasses) {
    // A box 2 image pixels inside a 640 x 400 image, in lines 3 pixels thick,
    // with a smaller box in it: fitted to the picture's very edge its outline
    // runs a pixel from the edge.
    Page p(640, 400, 255);
    p.outline(2, 2, 637, 397, 0, 3);
    p.outline(200, 100, 440, 300, 0, 3);
    const auto img = image_of(p);
    struct Case {
        int margin;
        bool sliver;  // the background squeezed along the edge, warned of as too thin
    };
    for (const Case c : {Case{psdf::kAutoMargin, false}, Case{6, false}, Case{0, true}}) {
        SCOPED_TRACE("margin " + std::to_string(c.margin));
        psdf::ConvertOptions o = lineart(true);
        o.margin = c.margin;
        const auto r = psdf::analyse_page(psdf::to_picture(img, o, "x"));
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        EXPECT_EQ(3u, r.regions.size());
        bool sliver = false;
        for (const auto& w : r.warnings) sliver = sliver || w.find("1 region too thin to colour") != std::string::npos;
        EXPECT_EQ(c.sliver, sliver);
    }
}

TEST(FitMargin, TheMarginIsWhatIsAskedFor) {
    struct Case {
        int w, h, margin;
        psdf::Placement p;
    };
    const Case cases[] = {
        {640, 400, 4, {6, 4, 307, 192}},   {640, 400, 0, {0, 0, 320, 200}}, {400, 400, 4, {64, 4, 192, 192}},
        {640, 200, 10, {10, 53, 300, 94}}, {320, 200, 60, {96, 60, 128, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", margin " + std::to_string(c.margin));
        const psdf::Placement p = psdf::fit_placement(c.w, c.h, c.margin);
        EXPECT_EQ(c.p.x, p.x);
        EXPECT_EQ(c.p.y, p.y);
        EXPECT_EQ(c.p.width, p.width);
        EXPECT_EQ(c.p.height, p.height);
    }
}

}  // namespace
