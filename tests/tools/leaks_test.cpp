// Gaps a fill leaks through and passages too narrow, found by thickening the
// lines: where they are found, where not, and the point reported.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.h"
#include "pagemaker/leaks.h"
#include "pagemaker/regions.h"

namespace {

using fixtures::Page;

std::string faults_of(const psdf::PageReport& r) {
    std::string all;
    for (const auto& f : r.faults) all += f + "\n";
    return all;
}

TEST(Leaks, GapsInAWallUpToTwoPixelsAreFoundAtTheGap) {
    // The rooms fill as one region; a gap of 1 or 2 pixels is found, one of
    // 3 is a doorway (the thickened lines reach 1 pixel from each side).
    struct Case {
        int gap;
        bool found;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("gap of " + std::to_string(c.gap));
        const auto r = psdf::analyse_page(fixtures::two_rooms(c.gap).px);
        ASSERT_EQ(c.gap ? 9u : 10u, r.regions.size());
        if (!c.found) {
            EXPECT_TRUE(r.leaks.empty());
            EXPECT_EQ("", faults_of(r));
            continue;
        }
        ASSERT_EQ(1u, r.leaks.size());
        // The gap's pixels are (159..160, 100..100 + gap - 1); the point is
        // the first of those nearest their middle.
        EXPECT_EQ(159, r.leaks[0].x);
        EXPECT_EQ(100, r.leaks[0].y);
        EXPECT_EQ(2, r.leaks[0].parts);
        EXPECT_EQ(2 * c.gap, r.leaks[0].size);
        EXPECT_FALSE(r.leaks[0].neck);  // the wall ends on either side
        EXPECT_EQ("a fill leaks through a gap at (159, 100)\n", faults_of(r));
    }
}

// A ring 2 pixels thick, 40 pixels round (160, 100), with a small closed box
// beside it, and gaps 2 pixels high where it crosses rows 100 and 101: on the
// right when `right`, on the left when `left`.
Page ring(bool right, bool left) {
    Page p;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const double d = std::hypot(x - 160, y - 100);
            if (d >= 38 && d < 40) p.set(x, y, 0);
        }
    for (int y = 100; y <= 101; ++y)
        for (int x = 0; x < 320; ++x)
            if ((right && x > 160) || (left && x < 160)) p.set(x, y, 15);
    p.outline(10, 10, 40, 40, 0, 2);
    return p;
}

TEST(Leaks, RingWithTwoPixelGaps) {
    const auto closed = psdf::analyse_page(ring(false, false).px);
    EXPECT_EQ(3u, closed.regions.size());
    EXPECT_TRUE(closed.leaks.empty());

    // One gap: inside and outside are one region, and the check would have
    // passed it with 2 regions.
    const auto one = psdf::analyse_page(ring(true, false).px);
    EXPECT_EQ(2u, one.regions.size());
    ASSERT_EQ(1u, one.leaks.size());
    EXPECT_GE(one.leaks[0].x, 198);
    EXPECT_LE(one.leaks[0].x, 199);
    EXPECT_GE(one.leaks[0].y, 100);
    EXPECT_LE(one.leaks[0].y, 101);

    // Two gaps: each is reported, row by row and left to right.
    const auto two = psdf::analyse_page(ring(true, true).px);
    ASSERT_EQ(2u, two.leaks.size());
    EXPECT_LE(two.leaks[0].x, 122);
    EXPECT_GE(two.leaks[0].x, 121);
    EXPECT_GE(two.leaks[1].x, 198);
    EXPECT_EQ(2u, two.faults.size()) << faults_of(two);
}

TEST(Leaks, DiagonalGapsAreFoundLikeStraightOnes) {
    // A square box cut corner to corner by a wall 3 pixels wide across; the
    // wall misses `gap` columns from x 160 on.
    for (int gap : {1, 2, 3}) {
        SCOPED_TRACE("gap of " + std::to_string(gap) + " columns");
        Page p;
        p.outline(100, 20, 219, 139, 0, 2);
        for (int y = 20; y < 140; ++y)
            for (int x = 100; x < 220; ++x)
                if (std::abs((x - 100) - (y - 20)) <= 1 && !(x >= 160 && x < 160 + gap)) p.set(x, y, 0);
        const auto r = psdf::analyse_page(p.px);
        if (gap == 3) {
            EXPECT_TRUE(r.leaks.empty());
            continue;
        }
        ASSERT_EQ(1u, r.leaks.size());
        EXPECT_NEAR(160 + (gap - 1) / 2.0, r.leaks[0].x, 1.5);
        EXPECT_NEAR(80 + (gap - 1) / 2.0, r.leaks[0].y, 1.5);
    }
}

TEST(Leaks, NarrowNecksAreReportedInTheirMiddleAsWarnings) {
    // Two rooms carved out of black, joined by a corridor `width` pixels high
    // from x 118 to 202: one region, cut in two where the corridor is narrow,
    // yet no line ends there: one shape pinched, not two run together.
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE("corridor " + std::to_string(width) + " pixels high");
        Page p;
        p.fill(30, 50, 290, 150, 0);
        p.fill(42, 62, 118, 138, 15);
        p.fill(202, 62, 278, 138, 15);
        p.fill(118, 100, 202, 100 + width - 1, 15);
        const auto r = psdf::analyse_page(p.px);
        ASSERT_EQ(2u, r.regions.size());
        if (width == 3) {
            EXPECT_TRUE(r.leaks.empty());
            continue;
        }
        ASSERT_EQ(1u, r.leaks.size());
        EXPECT_NEAR(160, r.leaks[0].x, 2);
        EXPECT_GE(r.leaks[0].y, 100);
        EXPECT_LE(r.leaks[0].y, 100 + width - 1);
        EXPECT_EQ(1, r.leaks[0].region);
        EXPECT_TRUE(r.leaks[0].neck);
        EXPECT_TRUE(r.faults.empty()) << faults_of(r);
        ASSERT_FALSE(r.warnings.empty());
        EXPECT_EQ("1 narrow passage (2 pixels or less) inside one shape or along the edge, where a fill may seem to "
                  "stop: at (" + std::to_string(r.leaks[0].x) + ", " + std::to_string(r.leaks[0].y) + ")",
                  r.warnings.back());
    }
}

TEST(Leaks, AGapIsWhereALineEndsANeckWhereLinesRunOn) {
    // Each case is drawn beside a closed box (so the page has shapes of its
    // own) and judged: a gap fails the page, a neck warns.
    struct Case {
        const char* what;
        void (*draw)(Page&);
        bool gap;
    };
    const Case cases[] = {
        {"a dumbbell: two balls joined by a handle 2 pixels thick inside",
         [](Page& p) {
             for (int y = 0; y < 200; ++y)
                 for (int x = 0; x < 320; ++x)
                     for (int cx : {110, 210})
                         if (std::abs(std::hypot(x - cx, y - 100) - 40) < 0.75) p.set(x, y, 0);
             p.fill(146, 99, 174, 100, 15);  // the balls open where the handle joins them
             p.fill(146, 98, 174, 98, 0);
             p.fill(146, 101, 174, 101, 0);
         },
         false},
        {"a ball a pixel from the picture's edge: background squeezed along it",
         [](Page& p) {
             for (int y = 0; y < 200; ++y)
                 for (int x = 0; x < 320; ++x)
                     if (std::abs(std::hypot(x - 160, y - 100) - 97) < 1.5) p.set(x, y, 0);
         },
         false},
        {"a line that stops a pixel short of a circle: two shapes joined",
         [](Page& p) {
             for (int y = 0; y < 200; ++y)
                 for (int x = 0; x < 320; ++x)
                     if (std::abs(std::hypot(x - 160, y - 100) - 60) < 1.0) p.set(x, y, 0);
             p.fill(100, 99, 217, 100, 0);  // across from the left, a pixel short of the right side
         },
         true},
        {"a gap at a box's corner",
         [](Page& p) {
             p.outline(120, 60, 200, 140, 0, 2);
             p.fill(197, 139, 198, 140, 15);  // the bottom wall stops 2 pixels short of the right one
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.outline(10, 10, 40, 40, 0, 2);
        c.draw(p);
        const auto r = psdf::analyse_page(p.px);
        ASSERT_FALSE(r.leaks.empty());
        for (const auto& l : r.leaks) EXPECT_EQ(!c.gap, l.neck) << "at (" << l.x << ", " << l.y << ")";
        bool faulted = false;
        for (const auto& f : r.faults) faulted = faulted || f.find("a fill leaks through a gap") != std::string::npos;
        EXPECT_EQ(c.gap, faulted) << faults_of(r);
    }
}

TEST(Leaks, TheEdgeClosesLikeALine) {
    // A wall from the top edge (or the left one) that stops short of the
    // opposite edge: the fill runs through the opening along the edge.
    struct Case {
        bool down;  // the wall runs down at x 159-160, else across at y 99-100
        int short_by;
        bool found;
        int x, y;
    };
    const Case cases[] = {
        {true, 1, true, 159, 199}, {true, 2, true, 159, 198}, {true, 3, false, 0, 0},
        {false, 2, true, 318, 99},  {false, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.down ? "down" : "across") + ", short by " + std::to_string(c.short_by));
        Page p;
        if (c.down)
            p.fill(159, 0, 160, 199 - c.short_by, 0);
        else
            p.fill(0, 99, 319 - c.short_by, 100, 0);
        const auto r = psdf::analyse_page(p.px);
        if (!c.found) {
            EXPECT_TRUE(r.leaks.empty());
            continue;
        }
        ASSERT_EQ(1u, r.leaks.size());
        EXPECT_EQ(c.x, r.leaks[0].x);
        EXPECT_EQ(c.y, r.leaks[0].y);
        // One region (the wall meets no other line): that fault comes first.
        EXPECT_EQ("no closed region: the whole page is one region, so one click colours everything (a blank page, "
                  "or outlines with gaps)\na fill leaks through a gap at (" +
                      std::to_string(c.x) + ", " + std::to_string(c.y) + ") between a line and the picture's edge\n",
                  faults_of(r));
    }
}

TEST(Leaks, OnlyPartsOfSixtyFourPixelsCount) {
    // A closet off a room through a 1-pixel opening: a closet of 63 pixels
    // is a nook of the room, one of 64 is a room of its own that leaks.
    struct Case {
        int w, h;
        bool found;
    };
    for (const Case c : {Case{9, 7, false}, Case{8, 8, true}, Case{7, 9, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Page p = fixtures::good_page();
        p.outline(110, 70, 110 + c.w + 3, 70 + c.h + 3, 0, 2);
        const int door_x = 112 + c.w, door_y = 72 + c.h / 2;
        p.fill(door_x, door_y, door_x + 1, door_y, 15);
        const auto r = psdf::analyse_page(p.px);
        if (!c.found) {
            EXPECT_TRUE(r.leaks.empty()) << faults_of(r);
            continue;
        }
        ASSERT_EQ(1u, r.leaks.size());
        EXPECT_EQ(door_x, r.leaks[0].x);
        EXPECT_EQ(door_y, r.leaks[0].y);
    }
}

TEST(Leaks, ManyGapsAreAllFoundAndTheFirstTenNamed) {
    // The wall between the rooms has a 1-pixel gap every 9 rows: 12 gaps.
    Page p = fixtures::two_rooms(0);
    for (int k = 0; k < 12; ++k) p.fill(159, 45 + 9 * k, 160, 45 + 9 * k, 15);
    const auto r = psdf::analyse_page(p.px);
    ASSERT_EQ(12u, r.leaks.size());
    std::string want;
    for (int k = 0; k < 10; ++k) want += "a fill leaks through a gap at (159, " + std::to_string(45 + 9 * k) + ")\n";
    want += "and 2 more gaps (check --show OUT.png marks them all)\n";
    EXPECT_EQ(want, faults_of(r));
    EXPECT_EQ(144, r.leaks[11].y);
}

TEST(Leaks, ColouredPicturesAndBlankPagesHaveNone) {
    Page coloured = fixtures::two_rooms(1);
    coloured.set(5, 5, 4);
    EXPECT_TRUE(psdf::analyse_page(coloured.px).leaks.empty());
    EXPECT_TRUE(psdf::analyse_page(Page().px).leaks.empty());
    EXPECT_TRUE(psdf::analyse_page(Page(320, 200, 0).px).leaks.empty());
}

}  // namespace
