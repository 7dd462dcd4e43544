// The store of colourings at a step, against the history's own step measured
// in the same run: the history records a fill of the bundled page; the store
// then makes the picture's whole record (what the main thread does at a click
// wait), and the desktop's writer puts it on the disk (temporary file, fsync,
// rename: the writer thread's time, shown for comparison). The history holds
// its last 100 steps, so the record is one of a colouring well under way.
// Counters: the bytes a step adds to the history, and the record's bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "colourings/colouring_record.h"
#include "colourings/history.h"
#include "colourings/state_folder.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "fill_images.h"
#include "table.h"

namespace {

constexpr std::size_t kFrameBytes = std::size_t{platform::kScreenWidth} * platform::kScreenHeight;
constexpr std::size_t kKeptSteps = 100;

// The page and the same page with one region filled: two frames a fill apart.
struct Frames {
    std::vector<std::uint8_t> plain, filled;
};
const Frames& frames() {
    static const Frames f = [] {
        Frames out;
        const fill_images::Seed seed = fill_images::page(bench::pictures_dir() + "/default.sdf");
        out.plain.assign(platform::frame(), platform::frame() + kFrameBytes);
        setfillstyle(SOLID_FILL, 4);  // red
        floodfill(seed.x, seed.y, BLACK);
        out.filled.assign(platform::frame(), platform::frame() + kFrameBytes);
        return out;
    }();
    return f;
}

// A history holding kKeptSteps fills. A step adds one more; settling takes
// it back again (so the next step drops it), which keeps the history at
// kKeptSteps from one measured step to the next.
struct Colouring {
    colourings::History history;
    Colouring() {
        history.at_click_wait(frames().plain.data());
        while (history.undo_steps() < kKeptSteps) step();
    }
    void step() {
        const bool plain = std::memcmp(history.state().data(), frames().plain.data(), platform::kPictureBytes) == 0;
        history.at_click_wait((plain ? frames().filled : frames().plain).data());
    }
    void settle() {
        std::vector<std::uint8_t> shown(kFrameBytes);
        history.undo(shown.data());
    }
};

// The record of the history as the store makes it at a click wait.
std::vector<std::uint8_t> record_of(const colourings::History& h) {
    static const colourings::PictureIdentity picture =
        colourings::identify_picture("default.sdf", frames().plain.data(), 100);
    return colourings::write_record(picture, h.state(), h.steps_in_effect(), 0);
}

// The history's own step: a fill recorded at a click wait.
void history_step(benchmark::State& state) {
    Colouring colouring;
    const std::size_t before = colouring.history.bytes_used();
    colouring.step();
    state.counters["bytes/step"] = static_cast<double>(colouring.history.bytes_used() - before);
    colouring.settle();
    for (auto _ : state) {
        colouring.step();
        state.PauseTiming();
        colouring.settle();
        state.ResumeTiming();
    }
}

// The same step, and the picture's record made of the history after it.
void record_step(benchmark::State& state) {
    Colouring colouring;
    std::size_t bytes = 0;
    for (auto _ : state) {
        colouring.step();
        const std::vector<std::uint8_t> record = record_of(colouring.history);
        bytes = record.size();
        benchmark::DoNotOptimize(record.data());
        state.PauseTiming();
        colouring.settle();
        state.ResumeTiming();
    }
    state.counters["record bytes"] = static_cast<double>(bytes);
}

// The record put on the disk as the desktop's writer does it.
void disk_step(benchmark::State& state) {
    char folder[] = "/tmp/pembol-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Colouring colouring;
    const std::vector<std::uint8_t> record = record_of(colouring.history);
    {
        colourings::FolderStorage storage(folder);
        for (auto _ : state) {
            storage.save("0123456789abcdef", record);
            storage.flush();
        }
    }
    colourings::forget_colourings(folder);
    rmdir(folder);
    state.counters["record bytes"] = static_cast<double>(record.size());
}

bool registered = [] {
    benchmark::RegisterBenchmark("store/step/history", history_step)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("store/step/record", record_step)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("store/step/disk", disk_step)->Unit(benchmark::kMicrosecond);
    bench::add_row("store: record of 100 steps made at a step", "store/step/record", "store/step/history", 4);
    bench::add_row("store: record on disk (writer thread)", "store/step/disk", "store/step/history", 0);
    return true;
}();

}  // namespace
