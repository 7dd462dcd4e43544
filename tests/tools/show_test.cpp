// The colours of the --show drawing: one region, one colour; neighbours far
// apart; the marks' colours kept for the marks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "fixtures.h"
#include "pagemaker/regions.h"
#include "pagemaker/show.h"

namespace {

double distance(psdf::ShowColour a, psdf::ShowColour b) {
    return std::hypot(std::hypot(a.r - b.r, a.g - b.g), a.b - b.b);
}

TEST(Show, EveryRegionHasItsOwnColourAndNeighboursDiffer) {
    struct Case {
        const char* what;
        fixtures::Page page;
        // Pairs of picture pixels in neighbouring regions, across a line.
        std::vector<std::array<int, 4>> neighbours;
    };
    std::vector<std::array<int, 4>> rows;
    for (int k = 0; k < 19; ++k) rows.push_back({6 + 16 * k, 6, 22 + 16 * k, 6});  // boxes side by side
    for (int k = 0; k < 4; ++k) rows.push_back({6 + 16 * k, 6, 6 + 16 * k, 22});  // one above the other
    rows.push_back({6, 6, 1, 1});  // a box and the background
    const Case cases[] = {
        {"two rooms", fixtures::two_rooms(0), {{100, 100, 220, 100}, {100, 100, 20, 100}, {70, 20, 100, 100}}},
        {"150 boxes", fixtures::page_with_regions(150), rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = psdf::analyse_page(c.page.px);
        const auto colours = psdf::region_colours(r);
        ASSERT_EQ(r.regions.size(), colours.size());
        std::set<std::uint32_t> seen;
        for (const auto& col : colours) {
            EXPECT_TRUE(seen.insert(std::uint32_t{col.r} << 16 | std::uint32_t{col.g} << 8 | col.b).second);
            for (auto mark : {psdf::kShowLine, psdf::kShowLeak, psdf::kShowFleck, psdf::kShowNeck}) EXPECT_GT(distance(col, mark), 80);
        }
        for (const auto& n : c.neighbours) {
            const int a = r.region_of[n[1] * 320 + n[0]], b = r.region_of[n[3] * 320 + n[2]];
            ASSERT_GE(a, 0);
            ASSERT_GE(b, 0);
            ASSERT_NE(a, b);
            EXPECT_GT(distance(colours[a], colours[b]), 40) << "regions " << a << " and " << b;
        }
    }
}

TEST(Show, ColouredPicturesShowTheirRegionsWithoutMarks) {
    // A coloured picture is not judged: the gap and the fleck are not marked.
    fixtures::Page p = fixtures::two_rooms(1);
    p.fill(280, 150, 290, 160, 0);
    p.set(285, 155, 15);
    p.set(5, 5, 4);
    const auto r = psdf::analyse_page(p.px);
    ASSERT_FALSE(r.colouring_page);
    const auto rgb = psdf::draw_show(r);
    ASSERT_EQ(3u * 640 * 400, rgb.size());
    for (std::size_t k = 0; k < rgb.size(); k += 3) {
        const psdf::ShowColour c{rgb[k], rgb[k + 1], rgb[k + 2]};
        ASSERT_FALSE(c == psdf::kShowLeak || c == psdf::kShowFleck) << "pixel " << k / 3;
    }
    const auto colours = psdf::region_colours(r);
    const int room = r.region_of[100 * 320 + 100];
    EXPECT_EQ(colours[room].r, rgb[3 * (200 * 640 + 200)]);
    EXPECT_EQ(colours[room].b, rgb[3 * (201 * 640 + 201) + 2]);
}

TEST(Show, ANeckIsMarkedInOrangeWithoutARing) {
    // Two rooms carved out of black joined by a corridor 2 pixels high: one
    // shape pinched, which only warns.
    fixtures::Page p;
    p.fill(30, 50, 290, 150, 0);
    p.fill(42, 62, 118, 138, 15);
    p.fill(202, 62, 278, 138, 15);
    p.fill(118, 100, 202, 101, 15);
    const auto r = psdf::analyse_page(p.px);
    ASSERT_EQ(1u, r.leaks.size());
    ASSERT_TRUE(r.leaks[0].neck);
    const auto rgb = psdf::draw_show(r);
    auto at = [&](int sx, int sy) {
        const std::uint8_t* c = &rgb[3 * (static_cast<std::size_t>(sy) * psdf::kShowWidth + sx)];
        return psdf::ShowColour{c[0], c[1], c[2]};
    };
    EXPECT_TRUE(at(2 * r.leaks[0].x, 2 * r.leaks[0].y) == psdf::kShowNeck);
    for (std::size_t k = 0; k < rgb.size(); k += 3)
        ASSERT_FALSE(at(static_cast<int>(k / 3 % psdf::kShowWidth), static_cast<int>(k / 3 / psdf::kShowWidth)) ==
                     psdf::kShowLeak)
            << "pixel " << k / 3;
}

}  // namespace
