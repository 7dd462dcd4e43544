// The window backend's own arithmetic: the whole scale of the screen in an area.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_backend.h"

namespace {

TEST(Scale, LargestWholeScaleThatFitsAtLeastOne) {
    struct Row {
        int w, h, k;
    } rows[] = {
        {640, 480, 1}, {1279, 960, 1}, {1280, 959, 1}, {1280, 960, 2}, {1920, 1080, 2},
        {1920, 1440, 3}, {3840, 2160, 4}, {320, 200, 1}, {0, 0, 1},
    };
    for (Row r : rows) EXPECT_EQ(platform::whole_scale(r.w, r.h), r.k) << r.w << "x" << r.h;
}

}  // namespace
