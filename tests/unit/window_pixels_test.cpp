// The frame as window pixels: which part of the screen changed between two
// frames, and each screen pixel of that part as a block of window pixels in
// its table colour, at the right place, with nothing written around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dos/frame.h"
#include "dos/window_pixels.h"

namespace {

constexpr int W = platform::kScreenWidth, H = platform::kScreenHeight;
using Frame = std::vector<std::uint8_t>;

struct Changes {
    const char* name;
    std::vector<std::pair<int, int>> pixels;  // changed screen pixels
    platform::ScreenArea area;                // what must be found
};

void PrintTo(const Changes& c, std::ostream* os) { *os << c.name; }

class ChangedAreaTest : public ::testing::TestWithParam<Changes> {};

TEST_P(ChangedAreaTest, IsTheSmallestRectangleAroundEveryChange) {
    const Frame before(W * H, 7);
    Frame now = before;
    for (auto [x, y] : GetParam().pixels) now[y * W + x] = 12;
    platform::ScreenArea area{-1, -1, -1, -1};
    ASSERT_TRUE(platform::changed_area(before.data(), now.data(), area));
    const platform::ScreenArea& want = GetParam().area;
    EXPECT_EQ(area.left, want.left);
    EXPECT_EQ(area.top, want.top);
    EXPECT_EQ(area.right, want.right);
    EXPECT_EQ(area.bottom, want.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedAreaTest,
    ::testing::Values(Changes{"TopLeftCorner", {{0, 0}}, {0, 0, 0, 0}},
                      Changes{"BottomRightCorner", {{W - 1, H - 1}}, {W - 1, H - 1, W - 1, H - 1}},
                      Changes{"TwoApart", {{500, 20}, {30, 300}}, {30, 20, 500, 300}},
                      // The widest column is on a row between the first and the last.
                      Changes{"WidestInTheMiddle", {{300, 100}, {10, 150}, {620, 160}, {310, 200}},
                              {10, 100, 620, 200}},
                      Changes{"WholeScreen", {{0, 0}, {W - 1, H - 1}}, {0, 0, W - 1, H - 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedArea, SameFramesChangeNothing) {
    const Frame frame(W * H, 3);
    platform::ScreenArea area{};
    EXPECT_FALSE(platform::changed_area(frame.data(), frame.data(), area));
}

class WindowPixelsTest : public ::testing::TestWithParam<int> {};

TEST_P(WindowPixelsTest, EachScreenPixelIsABlockInItsColourAndNothingElseIsWritten) {
    const int scale = GetParam();
    // Every screen pixel a colour of its own position; window colours that
    // name their index.
    Frame frame(W * H);
    for (int p = 0; p < W * H; ++p) frame[p] = static_cast<std::uint8_t>((p % W + 3 * (p / W)) % 16);
    std::uint32_t colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = 0xFF000000u | static_cast<std::uint32_t>(c) * 0x010101u;
    // A window larger than the screen, with the screen placed 5 pixels in and
    // 3 down, and a pitch with room to spare.
    const int ww = W * scale + 9, wh = H * scale + 7, pitch = (ww + 3) * 4;
    constexpr std::uint32_t kUntouched = 0x12345678u;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch / 4) * wh, kUntouched);
    auto* origin = reinterpret_cast<std::uint8_t*>(window.data()) + 3 * pitch + 5 * 4;
    const platform::ScreenArea area{17, 9, 401, 233};
    platform::to_window_pixels(frame.data(), colours, scale, area, origin, pitch);
    int wrong = 0;
    for (int y = 0; y < wh; ++y)
        for (int x = 0; x < ww; ++x) {
            const int sx = x - 5 >= 0 ? (x - 5) / scale : -1, sy = y - 3 >= 0 ? (y - 3) / scale : -1;
            const bool inside = sx >= area.left && sx <= area.right && sy >= area.top && sy <= area.bottom;
            const std::uint32_t want = inside ? colours[frame[sy * W + sx]] : kUntouched;
            wrong += window[static_cast<std::size_t>(y) * (pitch / 4) + x] != want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowPixelsTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
