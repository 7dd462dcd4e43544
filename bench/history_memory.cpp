// How much memory the colouring's history holds at 100 steps, against keeping
// a whole frame for every step, measured in the same run. The steps are made
// by the program's own drawing on a bundled page: fills of its regions in
// changing colours, the page's largest region filled over and over, and fills
// with a wipe ("SIL") every tenth step.
//
//   pembol-history-memory [PICTURES_DIR]
//
// Prints one line per way of colouring and exits 1 when any of them needs
// 8 MiB or more.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "program/PEMBOL.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "backends/headless/headless.h"
#include "colourings/history.h"
#include "book/features.h"
#include "dos/reset.h"

namespace {

constexpr std::size_t kSteps = 100;
constexpr std::size_t kFrameBytes = std::size_t{platform::kScreenWidth} * platform::kScreenHeight;

struct Point {
    int x, y;
};

// The screen points of the page whose pixel is not black, on a coarse grid.
std::vector<Point> fillable_points() {
    std::vector<Point> points;
    for (int y = 6; y < 396; y += 14)
        for (int x = 6; x < 636; x += 14)
            if (getpixel(x, y) != BLACK) points.push_back({x, y});
    return points;
}

// Draws the page, then makes steps with `step(i)` until the history holds
// kSteps of them; the bytes it holds then.
std::size_t measure(const std::function<void(std::size_t)>& step) {
    colourings::History history;
    resimciz("default.sdf");
    history.at_click_wait(platform::frame());
    for (std::size_t i = 0; history.undo_steps() < kSteps && i < 100 * kSteps; ++i) {
        step(i);
        history.at_click_wait(platform::frame());
    }
    if (history.undo_steps() < kSteps) return 0;
    return history.bytes_used();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : PEMBOL_PICTURES_DIR;
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "pembol-history-memory: cannot enter %s\n", folder.c_str());
        return 2;
    }
    platform::HeadlessBackend screen;
    platform::reset_all();
    book::attach_features();
    platform::set_backend(&screen);
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    resimciz("default.sdf");
    const std::vector<Point> points = fillable_points();
    if (points.empty()) {
        std::fprintf(stderr, "pembol-history-memory: default.sdf has nothing to fill\n");
        return 2;
    }
    auto fill = [](Point p, int colour) {
        setfillstyle(SOLID_FILL, colour);
        floodfill(p.x, p.y, BLACK);
    };
    // The largest region: the point whose fill changes the most pixels.
    Point largest = points[0];
    {
        std::size_t most = 0;
        std::vector<std::uint8_t> before(platform::frame(), platform::frame() + kFrameBytes);
        for (Point p : points) {
            resimciz("default.sdf");
            fill(p, 4);
            std::size_t changed = 0;
            for (std::size_t k = 0; k < kFrameBytes; ++k) changed += platform::frame()[k] != before[k];
            if (changed > most) most = changed;
            if (changed == most) largest = p;
        }
    }

    struct Way {
        const char* name;
        std::function<void(std::size_t)> step;
    } ways[] = {
        {"fills of the regions", [&](std::size_t i) { fill(points[(i * 7) % points.size()], 1 + static_cast<int>(i % 15)); }},
        {"the largest region, again and again", [&](std::size_t i) { fill(largest, i % 2 ? 9 : 12); }},
        {"fills and a wipe every tenth step",
         [&](std::size_t i) {
             if (i % 10 == 9) resimciz("default.sdf");
             else fill(points[(i * 5) % points.size()], 1 + static_cast<int>(i % 15));
         }},
    };
    // Keeping the whole frame at every step, and the one before the first.
    const double baseline = static_cast<double>((kSteps + 1) * kFrameBytes);
    int status = 0;
    std::printf("history memory at %zu steps on default.sdf (baseline: a whole frame a step, %.2f MiB)\n", kSteps,
                baseline / (1 << 20));
    for (const Way& way : ways) {
        const std::size_t bytes = measure(way.step);
        if (bytes == 0) {
            std::printf("  %-38s  fewer than %zu steps\n", way.name, kSteps);
            status = 1;
            continue;
        }
        std::printf("  %-38s %9zu bytes (%.2f MiB), %.4f of the baseline\n", way.name, bytes,
                    static_cast<double>(bytes) / (1 << 20), static_cast<double>(bytes) / baseline);
        if (bytes >= std::size_t{8} << 20) status = 1;
    }
    closegraph();
    return status;
}
