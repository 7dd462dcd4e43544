// The window's smallest size and the scaled-down screen in an area too small
// for it: the arithmetic behind the size hint.
#include <gtest/gtest.h>

#include <algorithm>

#include "backends/sdl/window_hints.h"

namespace {

// Each side is limited on its own: a usable area of 600 x 1080 expects 600 x 480, so the 4:3 shape
// is not kept here. An empty area still expects 1 x 1, never a side of zero.
TEST(WindowHints, SmallestSizeIsTheScreenOrTheUsableAreaWhenSmaller) {
    struct Row {
        int usable_w, usable_h, w, h;
    } rows[] = {
        {1920, 1080, 640, 480}, {640, 480, 640, 480}, {600, 1080, 600, 480},
        {1920, 400, 640, 400},  {320, 200, 320, 200}, {0, 0, 1, 1},
    };
    for (Row r : rows) {
        const platform::WindowSize s = platform::least_window_size(r.usable_w, r.usable_h);
        EXPECT_EQ(s.width, r.w) << r.usable_w << "x" << r.usable_h;
        EXPECT_EQ(s.height, r.h) << r.usable_w << "x" << r.usable_h;
    }
}

// The tighter side sets the scale and the other is rounded down: in 639 x 479 the height decides,
// and 479 * 640 / 480 = 638.67 gives 638.
TEST(WindowHints, TheScreenScaledDownKeepsItsShapeAndFits) {
    struct Row {
        int w, h, fit_w, fit_h;
    } rows[] = {
        {600, 400, 533, 400}, {320, 240, 320, 240}, {320, 480, 320, 240},
        {639, 479, 638, 479}, {100, 10, 13, 10},    {1, 1, 1, 1},        {0, 0, 1, 1},
    };
    for (Row r : rows) {
        const platform::WindowSize s = platform::fit_screen(r.w, r.h);
        EXPECT_EQ(s.width, r.fit_w) << r.w << "x" << r.h;
        EXPECT_EQ(s.height, r.fit_h) << r.w << "x" << r.h;
        // The bound is at least 1 because an area of 0 x 0 expects 1 x 1.
        EXPECT_LE(s.width, std::max(r.w, 1));
        EXPECT_LE(s.height, std::max(r.h, 1));
    }
}

}  // namespace
