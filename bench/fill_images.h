// The screens the fill is measured on (bench/) and checked on (tests/unit/),
// drawn into the graphics device's frame with graphics mode on. Each returns
// the point a click fills from.
#pragma once

#include <cstring>
#include <string>

#include "program/DOSACSDF.h"
#include "program/PARCACIZ.h"
#include "dos/frame.h"
#include "dos/graphics.h"

namespace fill_images {

struct Seed {
    int x, y;
};

constexpr int kPageRows = 400;  // the picture's rows on the colouring screen

// An empty page on the colouring screen: the picture rows white inside the
// screen's black frame, the bar rows black. The fill from the centre takes
// 639 x 398 pixels.
inline Seed empty_page() {
    std::uint8_t* frame = platform::frame_for_writing();
    std::memset(frame, WHITE, static_cast<std::size_t>(platform::kScreenWidth) * kPageRows);
    std::memset(frame + platform::kScreenWidth * kPageRows, BLACK,
                static_cast<std::size_t>(platform::kScreenWidth) * (platform::kScreenHeight - kPageRows));
    setcolor(BLACK);
    rectangle(0, 0, 640, 399);
    return {320, 200};
}

// The empty page split into one-pixel corridors: black walls on every even
// column from row 3 down, so the fill walks 320 corridors of one pixel's width,
// joined along the top. Every pixel of a corridor is a run of its own.
inline Seed comb() {
    empty_page();
    for (int x = 2; x < platform::kScreenWidth; x += 2)
        for (int y = 3; y < kPageRows - 1; ++y) putpixel(x, y, BLACK);
    return {321, 200};
}

// A picture drawn as the colouring screen draws it (double size, framed);
// the seed is its top left corner inside the frame, the background of the
// bundled pages.
inline Seed page(const std::string& path) {
    std::memset(platform::frame_for_writing(), BLACK,
                static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight);
    dosyaac(path.c_str());
    parcaciz(0, 0, 320, 200, 0, 0, 8);
    setcolor(BLACK);
    rectangle(0, 0, 640, 399);
    return {2, 2};
}

}  // namespace fill_images
