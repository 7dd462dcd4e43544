// The window backend's own arithmetic: the whole scale of the screen in an area.
#include <gtest/gtest.h>

#include <string>

#include "backends/sdl/sdl_backend.h"

namespace {

// An area and the scale the screen gets in it.
struct Area {
    int w, h, k;
};

void PrintTo(const Area& a, std::ostream* os) { *os << a.w << "x" << a.h; }

class ScaleTest : public ::testing::TestWithParam<Area> {};

TEST_P(ScaleTest, LargestWholeScaleThatFitsAtLeastOne) {
    EXPECT_EQ(platform::whole_scale(GetParam().w, GetParam().h), GetParam().k);
}

INSTANTIATE_TEST_SUITE_P(Areas, ScaleTest,
                         ::testing::Values(Area{640, 480, 1}, Area{1279, 960, 1}, Area{1280, 959, 1},
                                           Area{1280, 960, 2}, Area{1920, 1080, 2}, Area{1920, 1440, 3},
                                           Area{3840, 2160, 4}, Area{320, 200, 1}, Area{0, 0, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
