// The benchmark program: Google Benchmark with every case repeated (random
// interleaving, so a case and its baseline see the same machine), the usual
// report on standard error, and on standard output one table of medians,
// ratios and targets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dos/graphics.h"
#include "dos/backend.h"
#include "backends/headless/headless.h"
#include "dos/reset.h"
#include "table.h"

namespace bench {

namespace {

// The two names must equal the registered benchmark names letter for letter, since main looks the
// medians up by them. A target of 0 or less means the row is shown without a verdict.
struct Row {
    std::string label, case_name, baseline_name;
    double target;
};

// A static inside the function, because the other bench files call add_row from their own static
// initialisers. Those may run before this file's globals are built, while this vector is built at
// its first use.
std::vector<Row>& rows() {
    static std::vector<Row> all;
    return all;
}

// Keeps the medians (in microseconds) while the console report goes on as usual.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // The adjusted time is in the run's own unit and the multiplier is that unit's count per
    // second, so the division gives seconds and 1e6 turns them into microseconds: 2.5 ms / 1e3 *
    // 1e6 = 2500. The key is run_name, which lacks the "_median" ending that the console shows.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Owns the backend, since set_backend is handed only a raw pointer and the object has to outlive
// start_graphics.
std::unique_ptr<platform::HeadlessBackend> g_backend;

}  // namespace

bool add_row(const std::string& label, const std::string& case_name, const std::string& baseline_name,
             double target) {
    rows().push_back({label, case_name, baseline_name, target});
    return true;
}

std::string pictures_dir() { return PEMBOL_PICTURES_DIR; }

// Called by main before the runs, and again by the start-up benchmark in render_bench.cpp, whose
// own backend is a local that dies when it returns.
void start_graphics() {
    platform::reset_all();
    g_backend = std::make_unique<platform::HeadlessBackend>();
    platform::set_backend(g_backend.get());
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

}  // namespace bench

int main(int argc, char** argv) {
    // Defaults that the command line may override.
    std::vector<std::string> defaults = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_report_aggregates_only=true"};
    std::vector<char*> args(argv, argv + argc);
    // A default is dropped when an argument starts with the same text up to the '=':
    // "--benchmark_repetitions=3" keeps out the 9. The others go in right after the program name.
    // args holds pointers into these strings, so defaults must live as long as args.
    for (std::string& d : defaults) {
        const std::string key = d.substr(0, d.find('='));
        bool given = false;
        for (int n = 1; n < argc; ++n) given = given || std::strncmp(argv[n], key.c_str(), key.size()) == 0;
        if (!given) args.insert(args.begin() + 1, d.data());
    }
    // Initialize takes out the flags it knows and lowers count, so whatever is left after the
    // program name is an unknown argument and ends the program.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    bench::start_graphics();

    bench::TableReporter reporter;
    // Both streams go to standard error so that standard output carries nothing but the table.
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("| %-44s | %11s | %-26s | %11s | %7s | %7s |     |\n", "case", "median us", "baseline", "median us",
                "ratio", "target");
    std::printf("|%s|%s|%s|%s|%s|%s|-----|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(28, '-').c_str(), std::string(13, '-').c_str(), std::string(9, '-').c_str(),
                std::string(9, '-').c_str());
    // Rows come out in the order they were added. With repetitions set to 1 the library computes
    // no median, so no row is printed.
    for (const auto& row : bench::rows()) {
        const auto c = reporter.medians.find(row.case_name);
        const auto b = reporter.medians.find(row.baseline_name);
        if (c == reporter.medians.end() || b == reporter.medians.end()) continue;  // not run (filtered or skipped)
        const double ratio = c->second / b->second;
        char target[16] = "";
        if (row.target > 0) std::snprintf(target, sizeof target, "<= %.2f", row.target);
        // Target 0.25 with medians of 50 and 250 us gives ratio 0.20 and "met". The unrounded
        // ratio is compared, so 0.254 prints as 0.25 and still says "NOT".
        const char* verdict = row.target <= 0 ? "   " : ratio <= row.target ? "met" : "NOT";
        std::printf("| %-44s | %11.1f | %-26s | %11.1f | %7.2f | %7s | %s |\n", row.label.c_str(), c->second,
                    row.baseline_name.c_str(), b->second, ratio, target, verdict);
    }
    // A missed target shows only in the table; the exit status stays 0.
    return 0;
}
