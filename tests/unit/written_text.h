// Test support for written names: what the screen font makes of some texts,
// taken from the graphics layer on a blank screen, so that a test can compare
// the names on the screen with the names it expects without knowing the glyphs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "graphics/graphics.h"

namespace test {

struct Text {
    int x, y;
    std::string text;
};

// The whole screen (640 x 480, row by row) as it would look with only these
// texts on it, white on black, each with its top left at its point. The screen
// and the drawing colour are left as they were.
inline std::vector<std::uint8_t> texts_alone(const std::vector<Text>& texts) {
    constexpr std::size_t size = static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight;
    std::uint8_t* screen = platform::frame_for_writing();
    std::vector<std::uint8_t> saved(screen, screen + size);
    int colour = platform::current_color();
    std::memset(screen, BLACK, size);
    setcolor(WHITE);
    for (const Text& t : texts) outtextxy(t.x, t.y, t.text.c_str());
    std::vector<std::uint8_t> image(screen, screen + size);
    std::copy(saved.begin(), saved.end(), screen);
    setcolor(colour);
    return image;
}

}  // namespace test
