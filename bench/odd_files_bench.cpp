// Odd picture files drawn as the colouring screen draws its picture (source
// (0,0)-(320,200) at ratio 8), each beside the bundled default page drawn the
// same way in the same run: `page_ms` is the page's time, `x_page` the odd
// file's time as a multiple of it. Among the files are ones of 1 MiB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "dos/graphics.h"
#include "odd_files.h"
#include "screens.h"
#include "dos/dosfile.h"
#include "backends/headless/headless.h"
#include "dos/reset.h"

namespace {

// Set once in main, before write_file first builds a path from it.
std::string g_folder;

// The stream closes on return, so the bytes are flushed before the caller draws from the path.
std::string write_file(const odd::File& f) {
    const std::string name = g_folder + "/" + f.name + ".sdf";
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    return name;
}

// Hands over the path on every call, so the timings here include dosyaac, unlike render_bench.cpp,
// which calls it once before its loop.
void draw(const std::string& name) {
    dosyaac(name.c_str());
    parcaciz(0, 0, 320, 200, 0, 0, 8);
}

// Milliseconds of one drawing: the best of a few.
double time_ms(const std::string& name, int runs) {
    // Starts above any real time so the first run replaces it. The minimum is kept because other
    // work on the machine can only lengthen a run.
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        draw(name);
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

void bench_file(benchmark::State& state, const std::string& name) {
    for (auto _ : state) draw(name);
    // The counters come from these separate timings, not from the loop above: 50 ms against a page
    // of 2.5 ms gives x_page 20. The page is timed anew for each file, so both see the machine in
    // a similar state.
    const double odd_ms = time_ms(name, 3);
    const double page_ms = time_ms(BUNDLED_PAGE, 20);
    state.counters["ms"] = odd_ms;
    state.counters["page_ms"] = page_ms;
    state.counters["x_page"] = odd_ms / page_ms;
}

// 1 MiB files: the largest that the target covers.
std::vector<odd::File> mebibyte_files() {
    constexpr std::size_t size = 1 << 20;
    std::vector<odd::File> f;
    std::vector<std::uint8_t> zero_runs(size - 102, 0x05);
    f.push_back({"1MiB-zero-runs-widest", odd::picture(32767, 102, zero_runs)});
    std::vector<std::uint8_t> sparse(size - 102, 0x00);
    // Non-zero bytes at 0, 9973, 19946 and so on: 106 of them in 1048474 bytes.
    for (std::size_t k = 0; k < sparse.size(); k += 9973) sparse[k] = 0x1A;
    f.push_back({"1MiB-sparse-widest", odd::picture(32767, 102, sparse)});
    std::vector<std::uint8_t> noise(size - 102);
    std::uint32_t seed = 7;
    // A fixed seed and wrapping 32-bit arithmetic give the same noise in every run; the first byte
    // is 0x6C. Bits 16 to 23 are taken because the low bits of such a generator repeat after short
    // periods.
    for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    f.push_back({"1MiB-noise-widest", odd::picture(32767, 102, noise)});
    // The same noise again, so the two files differ only in the first argument to picture.
    f.push_back({"1MiB-noise-negative-row", odd::picture(-32768, 102, noise)});
    std::vector<std::uint8_t> tail_pixel(size - 102, 0x00);
    tail_pixel.back() = 0x1F;
    f.push_back({"1MiB-one-pixel-at-the-end", odd::picture(32767, 102, tail_pixel)});
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/pembol-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    g_folder = tmpl;

    platform::HeadlessBackend backend;
    odd::fresh_graphics_on(backend);

    benchmark::RegisterBenchmark("bundled-page", [](benchmark::State& s) { bench_file(s, BUNDLED_PAGE); })
        ->Unit(benchmark::kMillisecond);
    std::vector<odd::File> files = odd::quick_files();
    for (auto& f : odd::slow_files()) files.push_back(std::move(f));
    for (auto& f : mebibyte_files()) files.push_back(std::move(f));
    for (const auto& f : files) {
        // Files are written before the command line is read, so a filtered run writes them all
        // too. The lambda copies name, as it runs long after this loop's variable is gone.
        const std::string name = write_file(f);
        benchmark::RegisterBenchmark(f.name.c_str(), [name](benchmark::State& s) { bench_file(s, name); })
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    closegraph();
    // Closes the files still open before their folder is removed; the error_code overload keeps a
    // failed removal from throwing.
    dos_fcloseall();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
