// The fill on three screens: an empty page from its centre, the background of
// the start-up page, and a comb of one-pixel corridors. Baselines: OpenCV's
// flood fill (4-connected, on the same bytes; checked to fill the same
// pixels) where OpenCV is there, and a memset of as many bytes as the fill takes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fill_images.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "table.h"

#if defined(PEMBOL_BENCH_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int W = platform::kScreenWidth, H = platform::kScreenHeight;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(W) * H;

struct Screen {
    std::vector<std::uint8_t> pixels;  // before the fill
    fill_images::Seed seed;
    std::vector<std::uint8_t> filled;  // after the device's fill in colour 9
    std::size_t count = 0;             // pixels the fill took
};

Screen make(const std::function<fill_images::Seed()>& draw) {
    Screen s;
    s.seed = draw();
    s.pixels.assign(platform::frame(), platform::frame() + kFrameBytes);
    setfillstyle(SOLID_FILL, 9);
    floodfill(s.seed.x, s.seed.y, BLACK);
    s.filled.assign(platform::frame(), platform::frame() + kFrameBytes);
    for (std::size_t p = 0; p < kFrameBytes; ++p) s.count += s.pixels[p] != s.filled[p];
    return s;
}

const Screen& screen(const std::string& name) {
    static const Screen empty = make(fill_images::empty_page);
    static const Screen page = make([] { return fill_images::page(bench::pictures_dir() + "/default.sdf"); });
    static const Screen comb = make(fill_images::comb);
    return name == "empty" ? empty : name == "page" ? page : comb;
}

// Each round fills the region in the other of two colours: the same work every
// time, with no copy of the screen in between.
void pembol_fill(benchmark::State& state, const std::string& name) {
    const Screen& s = screen(name);
    std::memcpy(platform::frame_for_writing(), s.pixels.data(), kFrameBytes);
    int colour = 9;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, colour);
        floodfill(s.seed.x, s.seed.y, BLACK);
        benchmark::ClobberMemory();
        colour = colour == 9 ? 4 : 9;
    }
    state.counters["pixels"] = static_cast<double>(s.count);
}

void memset_floor(benchmark::State& state, const std::string& name) {
    const Screen& s = screen(name);
    std::vector<std::uint8_t> bytes(kFrameBytes);
    int colour = 9;
    for (auto _ : state) {
        std::memset(bytes.data(), colour, s.count);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
        colour = colour == 9 ? 4 : 9;
    }
}

#if defined(PEMBOL_BENCH_OPENCV)
void opencv_fill(benchmark::State& state, const std::string& name) {
    const Screen& s = screen(name);
    std::vector<std::uint8_t> bytes = s.pixels;
    cv::Mat image(H, W, CV_8UC1, bytes.data());
    const cv::Point seed(s.seed.x, s.seed.y);
    cv::floodFill(image, seed, cv::Scalar(9), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
    if (bytes != s.filled) {
        state.SkipWithError("cv::floodFill fills other pixels than the device's fill");
        return;
    }
    int colour = 4;
    for (auto _ : state) {
        cv::floodFill(image, seed, cv::Scalar(colour), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::ClobberMemory();
        colour = colour == 9 ? 4 : 9;
    }
}
#endif

struct Case {
    const char* name;
    const char* label;
    double vs_opencv, vs_memset;
};
constexpr Case kCases[] = {
    {"empty", "fill, empty page (from the centre)", 0.25, 10},
    {"page", "fill, default.sdf's background", 0.25, 0},
    {"comb", "fill, comb of one-pixel corridors", 0.5, 0},
};

bool registered = [] {
    for (const Case& c : kCases) {
        const std::string n = c.name;
        benchmark::RegisterBenchmark(("fill/" + n + "/pembol").c_str(), pembol_fill, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("fill/" + n + "/memset").c_str(), memset_floor, n)
            ->Unit(benchmark::kMicrosecond);
#if defined(PEMBOL_BENCH_OPENCV)
        benchmark::RegisterBenchmark(("fill/" + n + "/cv::floodFill").c_str(), opencv_fill, n)
            ->Unit(benchmark::kMicrosecond);
        bench::add_row(c.label, "fill/" + n + "/pembol", "fill/" + n + "/cv::floodFill", c.vs_opencv);
#endif
        bench::add_row(c.label, "fill/" + n + "/pembol", "fill/" + n + "/memset", c.vs_memset);
    }
    return true;
}();

}  // namespace
