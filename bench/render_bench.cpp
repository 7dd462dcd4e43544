// Drawing pictures: a page at the colouring screen's ratio 8, the chooser's
// preview at ratio 4 and the chooser's artwork, each against a plain loop that
// writes the same pixels into the frame with one store a pixel; and the whole
// start-up on the headless backend, up to its first wait for a click, against
// one page drawing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "program/PEMBOL.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "backends/headless/headless.h"
#include "dos/reset.h"
#include "table.h"

namespace {

constexpr int W = platform::kScreenWidth;

// One drawing of a source rectangle at a ratio, and the plain stores it stands for.
struct Drawing {
    int left, top, right, bottom;  // source columns left..right-1, rows top..bottom-1
    int at_x, at_y, ratio;
};

struct Picture {
    std::string file;
    std::vector<Drawing> drawings;
};

const Picture kPage{"default.sdf", {{0, 0, 320, 200, 0, 0, 8}}};
const Picture kPreview{"default.sdf", {{0, 0, 320, 200, 2, 23, 4}}};
const Picture kChooserArt{"menu1.mnu", {{0, 100, 70, 150, 0, 220, 16}, {75, 100, 132, 122, 290, 400, 8}}};

void open_picture(const Picture& p) { dosyaac((bench::pictures_dir() + "/" + p.file).c_str()); }

void draw(const Picture& p) {
    for (const Drawing& d : p.drawings) parcaciz(d.left, d.top, d.right, d.bottom, d.at_x, d.at_y, d.ratio);
}

// The source pixels of a drawing, read back from a drawing at actual size.
std::vector<std::uint8_t> source_pixels(const Drawing& d) {
    parcaciz(d.left, d.top, d.right, d.bottom, 0, 0, 4);
    std::vector<std::uint8_t> px;
    for (int y = 0; y < d.bottom - d.top; ++y)
        for (int x = 0; x < d.right - d.left; ++x) px.push_back(static_cast<std::uint8_t>(getpixel(x, y)));
    return px;
}

void program_drawing(benchmark::State& state, const Picture* p) {
    open_picture(*p);
    for (auto _ : state) {
        draw(*p);
        benchmark::ClobberMemory();
    }
}

// The compiler's vectoriser kept out of a function (GCC) or of a loop
// (clang, which has no such function attribute).
#if defined(__clang__)
#define SCALAR_FUNCTION
#define SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#elif defined(__GNUC__)
#define SCALAR_FUNCTION __attribute__((optimize("no-tree-vectorize")))
#define SCALAR_LOOP
#else
#define SCALAR_FUNCTION
#define SCALAR_LOOP
#endif

// Every source pixel as a block x block square of stores straight into the
// frame: one byte store a pixel, the compiler's vectoriser kept out so that the
// baseline stays the plain loop it stands for.
template <int kBlock>
SCALAR_FUNCTION void write_blocks(const std::uint8_t* in, int width, int height, std::uint8_t* out) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* o = out + y * kBlock * W;
        SCALAR_LOOP
        for (int x = 0; x < width; ++x) {
            const std::uint8_t c = in[y * width + x];
            for (int by = 0; by < kBlock; ++by) {
                SCALAR_LOOP
                for (int bx = 0; bx < kBlock; ++bx) o[by * W + x * kBlock + bx] = c;
            }
        }
    }
}

void plain_drawing(benchmark::State& state, const Picture* p) {
    open_picture(*p);
    std::vector<std::vector<std::uint8_t>> sources;
    for (const Drawing& d : p->drawings) sources.push_back(source_pixels(d));
    std::uint8_t* frame = platform::frame_for_writing();
    for (auto _ : state) {
        for (std::size_t n = 0; n < p->drawings.size(); ++n) {
            const Drawing& d = p->drawings[n];
            const int width = d.right - d.left, height = d.bottom - d.top;
            std::uint8_t* out = frame + d.at_y * W + d.at_x;
            switch (d.ratio > 4 ? d.ratio / 4 : 1) {
                case 1: write_blocks<1>(sources[n].data(), width, height, out); break;
                case 2: write_blocks<2>(sources[n].data(), width, height, out); break;
                case 4: write_blocks<4>(sources[n].data(), width, height, out); break;
                default: state.SkipWithError("no plain loop for this ratio"); return;
            }
        }
        benchmark::ClobberMemory();
    }
}

// pembol_main from power-on to the headless backend's first wait for input,
// where the empty script ends it.
void startup(benchmark::State& state) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::error_code error;
    std::filesystem::current_path(bench::pictures_dir(), error);
    if (error) {
        state.SkipWithError("cannot enter the pictures folder");
        return;
    }
    platform::HeadlessBackend backend;
    for (auto _ : state) {
        pembol_reset();
        platform::reset_all();
        platform::set_backend(&backend);
        try {
            pembol_main();
        } catch (const platform::ScriptRanDry&) {
        }
    }
    std::filesystem::current_path(here);
    bench::start_graphics();
}

bool registered = [] {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("draw/page/pembol", program_drawing, &kPage)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("draw/page/plain", plain_drawing, &kPage)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("draw/preview/pembol", program_drawing, &kPreview)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("draw/preview/plain", plain_drawing, &kPreview)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("draw/chooser/pembol", program_drawing, &kChooserArt)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("draw/chooser/plain", plain_drawing, &kChooserArt)->Unit(benchmark::kMicrosecond);
    RegisterBenchmark("startup/headless", startup)->Unit(benchmark::kMicrosecond);
    bench::add_row("page at ratio 8", "draw/page/pembol", "draw/page/plain", 3);
    bench::add_row("preview at ratio 4", "draw/preview/pembol", "draw/preview/plain", 0);
    bench::add_row("chooser art", "draw/chooser/pembol", "draw/chooser/plain", 0);
    bench::add_row("start-up to the first wait (headless)", "startup/headless", "draw/page/pembol", 4);
    return true;
}();

}  // namespace
