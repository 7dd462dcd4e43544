// The flood fill against a plain reference fill, pixel for pixel: on the
// screens it is measured on, on every region of every bundled page, and on
// random screens full of specks of the fill and border colours, with seeds at
// the screen's edges and corners, on the border colour and off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "../../bench/fill_images.h"
#include "harness.h"
#include "dos/frame.h"
#include "dos/graphics.h"

namespace {

constexpr int W = platform::kScreenWidth, H = platform::kScreenHeight;
using Frame = std::vector<std::uint8_t>;

// The deliberate independent oracle for the device's fill: a plain 4-connected
// fill, one pixel at a time, written from the fill's rules alone. Keep it this
// simple and separate; do not replace it with the device's code.
void reference_fill(Frame& f, int sx, int sy, int border, int fill_colour) {
    if (sx < 0 || sy < 0 || sx >= W || sy >= H) return;
    if (f[sy * W + sx] == border) return;
    const auto colour = static_cast<std::uint8_t>(fill_colour >= 0 && fill_colour <= 15 ? fill_colour : WHITE);
    std::vector<bool> seen(f.size(), false);
    std::vector<int> todo{sy * W + sx};
    seen[sy * W + sx] = true;
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        f[p] = colour;
        const int x = p % W, y = p / W;
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= W || n[1] >= H) continue;
            const int q = n[1] * W + n[0];
            if (!seen[q] && f[q] != border) {
                seen[q] = true;
                todo.push_back(q);
            }
        }
    }
}

Frame current_frame() { return Frame(platform::frame(), platform::frame() + W * H); }

// Fills with the device and with the oracle from the same screen; they must agree on every pixel.
::testing::AssertionResult fills_alike(int sx, int sy, int border, int colour) {
    Frame expected = current_frame();
    reference_fill(expected, sx, sy, border, colour);
    setfillstyle(SOLID_FILL, colour);
    floodfill(sx, sy, border);
    const std::uint8_t* actual = platform::frame();
    int wrong = 0, first = -1;
    for (int p = 0; p < W * H; ++p)
        if (actual[p] != expected[p]) {
            if (first < 0) first = p;
            ++wrong;
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "fill from (" << sx << ", " << sy << "), border " << border << ", colour " << colour << ": " << wrong
           << " pixels differ, the first at (" << first % W << ", " << first / W << "): "
           << int(actual[first]) << " instead of " << int(expected[first]);
}

std::filesystem::path bundled_pictures() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "pictures";
}

std::vector<std::string> bundled_pages() {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(bundled_pictures()))
        if (entry.path().extension() == ".sdf") pages.push_back(entry.path().filename().string());
    std::sort(pages.begin(), pages.end());
    return pages;
}

class FillTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start_graphics();
    }
};

// ---- The measured screens -------------------------------------------------

struct Measured {
    const char* name;
    std::function<fill_images::Seed()> draw;
    int colour;
};

void PrintTo(const Measured& m, std::ostream* os) { *os << m.name; }

class MeasuredScreenTest : public FillTest, public ::testing::WithParamInterface<Measured> {};

TEST_P(MeasuredScreenTest, FillsTheSamePixelsAsTheReference) {
    const fill_images::Seed seed = GetParam().draw();
    ASSERT_TRUE(fills_alike(seed.x, seed.y, BLACK, GetParam().colour));
    // Filled again in another colour, over its own earlier fill.
    EXPECT_TRUE(fills_alike(seed.x, seed.y, BLACK, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MeasuredScreenTest,
    ::testing::Values(Measured{"EmptyPage", fill_images::empty_page, 9},
                      Measured{"Comb", fill_images::comb, 9},
                      Measured{"DefaultPageBackground",
                               [] { return fill_images::page((bundled_pictures() / "default.sdf").string()); }, 9},
                      // The region holds the fill colour already, all of it.
                      Measured{"EmptyPageInItsOwnColour", fill_images::empty_page, WHITE},
                      Measured{"CombColour16", fill_images::comb, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Every region of every bundled page -------------------------------------

class BundledPageTest : public FillTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BundledPageTest, EveryRegionFillsAsTheReference) {
    fill_images::page((bundled_pictures() / GetParam()).string());
    // The regions as they are before any fill: a seed in each, in screen order.
    Frame labels = current_frame();
    std::vector<fill_images::Seed> seeds;
    for (int p = 0; p < W * H; ++p)
        if (labels[p] != BLACK && labels[p] != 0xFF) {
            seeds.push_back({p % W, p / W});
            Frame before = labels;
            reference_fill(labels, p % W, p / W, BLACK, BLACK);
            for (int q = 0; q < W * H; ++q)
                if (labels[q] != before[q]) labels[q] = 0xFF;
        }
    ASSERT_GT(seeds.size(), 2u);
    // One after the other on the same screen, so later fills meet earlier ones;
    // the colours run through all of 0 to 16: white where the page is white
    // already, black (the border colour), and 16, which paints white.
    for (std::size_t n = 0; n < seeds.size(); ++n)
        ASSERT_TRUE(fills_alike(seeds[n].x, seeds[n].y, BLACK, static_cast<int>(n % 17))) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Pictures, BundledPageTest, ::testing::ValuesIn(bundled_pages()),
                         [](const auto& info) {
                             std::string name = info.param.substr(0, info.param.find('.'));
                             return name;
                         });

// ---- Random screens ---------------------------------------------------------

// A screen of random specks: each pixel has the border colour with the given
// chance, else the fill colour with the given chance, else a colour of its own.
struct Specks {
    const char* name;
    double border_share, fill_share;
    int border, colour;
};

void PrintTo(const Specks& s, std::ostream* os) { *os << s.name; }

class SpeckledScreenTest : public FillTest, public ::testing::WithParamInterface<Specks> {};

TEST_P(SpeckledScreenTest, FillsFromEdgesCornersAndInsideAsTheReference) {
    const Specks& c = GetParam();
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::uniform_int_distribution<int> any_colour(0, 15);
    std::uint8_t* frame = platform::frame_for_writing();
    for (int p = 0; p < W * H; ++p) {
        const double r = share(random);
        int colour = any_colour(random);
        if (r < c.border_share) colour = c.border;
        else if (r < c.border_share + c.fill_share) colour = c.colour & 0x0F;
        else if (colour == c.border) colour = (c.border + 1) & 0x0F;
        frame[p] = static_cast<std::uint8_t>(colour);
    }
    const fill_images::Seed seeds[] = {
        {0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1},  // the corners
        {0, 240}, {W - 1, 240}, {320, 0}, {320, H - 1},  // the edges
        {320, 240}, {17, 101}, {600, 400}, {333, 222}, {1, 1}, {W - 2, H - 2},
    };
    for (const auto& seed : seeds) {
        // A seed on the border colour fills nothing, like the reference.
        ASSERT_TRUE(fills_alike(seed.x, seed.y, c.border, c.colour));
        // Each neighbour of the seed too, in a colour of its own.
        ASSERT_TRUE(fills_alike(seed.x + 1, seed.y, c.border, (c.colour + 3) % 17));
        ASSERT_TRUE(fills_alike(seed.x, seed.y + 1, c.border, (c.colour + 5) % 17));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shares, SpeckledScreenTest,
    ::testing::Values(
        // Few walls: the fill reaches nearly everything, through specks of its own colour.
        Specks{"OpenWithFillColourSpecks", 0.10, 0.30, BLACK, 4},
        // Near the threshold where the open pixels stop joining up: ragged regions of every size.
        Specks{"RaggedRegions", 0.40, 0.20, BLACK, 4},
        Specks{"MostlyWalls", 0.55, 0.10, WHITE, 2},
        Specks{"Colour16OnWhiteSpecks", 0.35, 0.30, BLACK, 16},
        // The border colour is the fill colour: the fill paints its own border.
        Specks{"BorderIsTheFillColour", 0.30, 0.00, 7, 7},
        // A border colour no pixel can have: one fill takes the whole screen.
        Specks{"NoBorderAnywhere", 0.00, 0.50, 99, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillTest, ViewportMovesTheSeedButNotTheScreenEdges) {
    fill_images::empty_page();
    setviewport(100, 50, 300, 200, 0);
    Frame expected = current_frame();
    reference_fill(expected, 100 + 10, 50 + 10, BLACK, 5);
    setfillstyle(SOLID_FILL, 5);
    floodfill(10, 10, BLACK);
    setviewport(0, 0, W - 1, H - 1, 0);
    EXPECT_EQ(current_frame(), expected);
    EXPECT_EQ(getpixel(639, 398), 5u);  // the fill reaches past the viewport, to the frame
}

}  // namespace
