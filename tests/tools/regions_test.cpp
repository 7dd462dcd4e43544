// The fillable regions of a colouring page, and what makes a page fail.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "pagemaker/regions.h"

namespace {

using fixtures::Page;

bool has_fault(const psdf::PageReport& r, const std::string& part) {
    for (const auto& f : r.faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}

TEST(Regions, GoodPageHasItsRegionsAndNoFault) {
    const auto r = psdf::analyse_page(fixtures::good_page().px);
    EXPECT_TRUE(r.colouring_page);
    ASSERT_EQ(4u, r.regions.size());
    EXPECT_EQ(1, r.edge_regions);
    EXPECT_EQ(3, r.closed_regions);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    // The outside comes first (it holds pixel 0) and touches every edge.
    EXPECT_EQ(0, r.regions[0].x);
    EXPECT_EQ(0, r.regions[0].y);
    EXPECT_EQ("top, bottom, left, right", r.regions[0].edges());
    // The smallest is the window's inside: 22 x 17 pixels from (182, 82).
    ASSERT_GE(r.smallest, 0);
    EXPECT_EQ(22 * 17, r.regions[r.smallest].size);
    EXPECT_EQ(182, r.regions[r.smallest].x);
    EXPECT_EQ(82, r.regions[r.smallest].y);
}

TEST(Regions, RegionSizesAddUpToTheNonBlackPixels) {
    const Page p = fixtures::good_page();
    const auto r = psdf::analyse_page(p.px);
    int sizes = 0;
    for (const auto& g : r.regions) sizes += g.size;
    EXPECT_EQ(64000 - r.colour_count[0], sizes);
}

TEST(Regions, LeakingOutlineMergesTheShapeWithTheOutside) {
    const auto r = psdf::analyse_page(fixtures::leaking_page().px);
    EXPECT_EQ(1u, r.regions.size());
    EXPECT_EQ(0, r.closed_regions);
    EXPECT_TRUE(has_fault(r, "no closed region")) << (r.faults.empty() ? "" : r.faults.front());
}

TEST(Regions, CornersDoNotLeak) {
    // A diamond drawn with single pixels that touch only at their corners: the
    // fill goes through four neighbours, so it cannot slip between them.
    Page p;
    const int cx = 160, cy = 100, rad = 40;
    for (int k = 0; k <= rad; ++k) {
        p.set(cx - rad + k, cy - k, 0);
        p.set(cx + rad - k, cy - k, 0);
        p.set(cx - rad + k, cy + k, 0);
        p.set(cx + rad - k, cy + k, 0);
    }
    const auto r = psdf::analyse_page(p.px);
    EXPECT_EQ(2u, r.regions.size());
    EXPECT_EQ(1, r.closed_regions);
    EXPECT_TRUE(r.faults.empty());
}

TEST(Regions, RegionsUnderTwelvePixelsFail) {
    struct Case {
        int w, h;  // the size of a white hole in a black blot
        bool fails;
    };
    const Case cases[] = {{1, 1, true}, {3, 3, true}, {11, 1, true}, {3, 4, false}, {12, 1, false}};
    for (const Case& c : cases) {
        Page p = fixtures::good_page();
        p.fill(20, 20, 20 + c.w + 3, 20 + c.h + 3, 0);
        p.fill(22, 22, 22 + c.w - 1, 22 + c.h - 1, 15);
        const auto r = psdf::analyse_page(p.px);
        const std::string want = "1 region under 12 pixels, the smallest " + std::to_string(c.w * c.h) + " pixel";
        EXPECT_EQ(c.fails, has_fault(r, want)) << c.w << " x " << c.h << ": "
                                               << (r.faults.empty() ? "no fault" : r.faults.front());
        if (c.fails) {
            EXPECT_TRUE(has_fault(r, "at (22, 22)"));
        }
    }
}

TEST(Regions, SmallRegionsAreCountedAndTheSmallestNamed) {
    Page p = fixtures::good_page();
    p.fill(10, 10, 40, 20, 0);
    p.set(12, 12, 15);  // 1 pixel
    p.fill(20, 12, 21, 13, 15);  // 4 pixels
    p.fill(30, 12, 32, 12, 15);  // 3 pixels
    const auto r = psdf::analyse_page(p.px);
    EXPECT_EQ(3, r.small_regions);
    EXPECT_TRUE(has_fault(r, "3 regions under 12 pixels, the smallest 1 pixel at (12, 12)"))
        << (r.faults.empty() ? "" : r.faults.front());
}

TEST(Regions, EdgeRegionsAreFillableRegionsButADrawingNeedsOneClearOfTheEdge) {
    // A line across the page from the left edge to the right edge: two
    // regions, both touching the edge and both closed on the screen by the
    // frame, yet nothing is drawn on the page.
    Page p;
    p.fill(0, 120, 319, 121, 0);
    const auto r = psdf::analyse_page(p.px);
    ASSERT_EQ(2u, r.regions.size());
    EXPECT_EQ(2, r.edge_regions);
    EXPECT_EQ(0, r.closed_regions);
    EXPECT_EQ("top, left, right", r.regions[0].edges());
    EXPECT_EQ("bottom, left, right", r.regions[1].edges());
    EXPECT_EQ(320 * 120, r.regions[0].size);
    EXPECT_EQ("no drawing found: every region touches the picture's edge (lines that only cross the page, no "
              "shape drawn on it)",
              r.faults.at(0));
    // A sun above the horizon: a shape, and the page passes.
    p.outline(140, 30, 180, 70, 0, 2);
    const auto sun = psdf::analyse_page(p.px);
    EXPECT_EQ(1, sun.closed_regions);
    EXPECT_TRUE(sun.faults.empty()) << sun.faults.front();
}

TEST(Regions, BlankAndBlackPagesHaveNoDrawing) {
    struct Case {
        const char* what;
        Page page;
        std::string fault;
    };
    Page specks;
    for (int k = 0; k < 63; ++k) specks.set(5 + 5 * k, 100, 0);
    Page box;
    box.outline(100, 50, 119, 69, 0);  // 76 pixels of ink
    const Case cases[] = {
        {"blank", Page(), "no drawing found: almost no ink (0 black pixels), nothing to colour"},
        {"63 specks", specks, "no drawing found: almost no ink (63 black pixels), nothing to colour"},
        {"all black", Page(320, 200, 0), "no closed region: the page is all black"},
        {"a little box", box, ""},
    };
    for (const Case& c : cases) {
        const auto r = psdf::analyse_page(c.page.px);
        EXPECT_EQ(c.fault, r.faults.empty() ? "" : r.faults.front()) << c.what;
    }
}

TEST(Regions, ColouredPicturesAreNotJudged) {
    // One stray pixel of another colour: no longer a colouring page, so even
    // a single region and a tiny one are no fault. Its colour fills like white.
    Page p = fixtures::leaking_page();
    p.set(5, 5, 4);
    const auto r = psdf::analyse_page(p.px);
    EXPECT_FALSE(r.colouring_page);
    EXPECT_EQ(1u, r.regions.size());
    EXPECT_TRUE(r.faults.empty());
    EXPECT_EQ(1, r.colour_count[4]);
}

}  // namespace

namespace {

std::string warnings_of(const psdf::PageReport& r) {
    std::string all;
    for (const auto& w : r.warnings) all += w + "\n";
    return all;
}

TEST(Regions, RegionsWithNoFourByFourBlockAreTooThinToColour) {
    // A strip `width` pixels wide and 60 long boxed in black beside the house:
    // a fish's mouth, a gap between two close lines.
    for (int width : {1, 2, 3, 4}) {
        SCOPED_TRACE("strip " + std::to_string(width) + " pixels wide");
        Page p = fixtures::good_page();
        p.fill(20, 150, 81, 151 + width, 0);
        p.fill(21, 151, 80, 150 + width, 15);
        const auto r = psdf::analyse_page(p.px);
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        const std::string warned = warnings_of(r);
        if (width < 4)
            EXPECT_NE(std::string::npos, warned.find("1 region too thin to colour (3 pixels wide or less) at (21, 151)\n"))
                << warned;
        else
            EXPECT_EQ(std::string::npos, warned.find("too thin")) << warned;
    }
    // Thin, yet with a 4 x 4 block at one end: a region a child can colour.
    Page club = fixtures::good_page();
    club.fill(20, 150, 81, 157, 0);
    club.fill(21, 151, 80, 152, 15);
    club.fill(21, 151, 24, 156, 15);
    EXPECT_EQ(0, psdf::analyse_page(club.px).thin_regions);
}

TEST(Regions, APageOfSliversIsTooDetailed) {
    // Eleven strips 2 pixels wide under a box: eleven of twelve regions
    // cannot be coloured.
    Page p;
    p.outline(100, 20, 140, 60, 0, 2);
    for (int k = 0; k < 11; ++k) p.outline(20, 80 + 6 * k, 300, 83 + 6 * k, 0);
    const auto r = psdf::analyse_page(p.px);
    ASSERT_EQ(13u, r.regions.size());
    EXPECT_EQ(11, r.thin_regions);
    EXPECT_TRUE(has_fault(r, "too detailed for 320 x 200: 11 of its 13 regions are too thin or too small to colour"))
        << (r.faults.empty() ? "no fault" : r.faults.front());
    // A few slivers among many good regions warn, and do not fail.
    Page some = fixtures::page_with_regions(20);
    for (int k = 0; k < 3; ++k) some.outline(20, 150 + 6 * k, 300, 153 + 6 * k, 0);
    const auto fine = psdf::analyse_page(some.px);
    EXPECT_EQ(3, fine.thin_regions);
    EXPECT_TRUE(fine.faults.empty()) << fine.faults.front();
}

}  // namespace
