// Showing the frame in the window: every screen pixel through the 16-colour
// table into window pixels at scale 2, for a frame that changed everywhere,
// against a memcpy of as many window bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "fill_images.h"
#include "format/palette.h"
#include "dos/frame.h"
#include "dos/window_pixels.h"
#include "table.h"

namespace {

constexpr int kScale = 2;
// Bytes in one window row, at four bytes a pixel: 640 * 2 * 4 = 5120. Over 480 * 2 rows that makes
// 4915200 window bytes.
constexpr int kPitch = platform::kScreenWidth * kScale * 4;
constexpr std::size_t kWindowBytes = static_cast<std::size_t>(kPitch) * platform::kScreenHeight * kScale;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(platform::kScreenWidth) * platform::kScreenHeight;

void present(benchmark::State& state) {
    fill_images::page(bench::pictures_dir() + "/default.sdf");
    const std::vector<std::uint8_t> now(platform::frame(), platform::frame() + kFrameBytes);
    // Colour 7 throughout differs from the page's black top row, left column and bar rows, so the
    // changes reach every edge of the screen.
    const std::vector<std::uint8_t> before(kFrameBytes, 7);
    std::uint32_t colours[16];
    // Packs a colour as 0xFFRRGGBB: r 170, g 85, b 0 becomes 0xFFAA5500.
    for (int c = 0; c < 16; ++c)
        colours[c] = 0xFF000000u | std::uint32_t{sdfformat::kPalette[c].r} << 16 |
                     std::uint32_t{sdfformat::kPalette[c].g} << 8 | sdfformat::kPalette[c].b;
    std::vector<std::uint8_t> window(kWindowBytes);
    for (auto _ : state) {
        // Finding the changed area is timed together with the conversion. Neither input is
        // altered, so every round does the same work.
        platform::ScreenArea area{};
        if (platform::changed_area(before.data(), now.data(), area))
            platform::to_window_pixels(now.data(), colours, kScale, area, window.data(), kPitch);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}

void window_memcpy(benchmark::State& state) {
    // Filling both buffers here touches their memory before the timing starts, so first-use page
    // faults stay out of the copy.
    std::vector<std::uint8_t> from(kWindowBytes, 1), to(kWindowBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kWindowBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Runs before main, so the benchmarks are registered by the time main starts them. The names given
// to add_row must match those registered, or main leaves the row out.
bool registered = [] {
    benchmark::RegisterBenchmark("present/scale2/pembol", present)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present/scale2/memcpy", window_memcpy)->Unit(benchmark::kMicrosecond);
    bench::add_row("present, whole frame at scale 2", "present/scale2/pembol", "present/scale2/memcpy", 2);
    return true;
}();

}  // namespace
