// The table the benchmark program prints after its runs: each row a case, the
// baseline it is measured against in the same run, their medians, the ratio
// and the target the ratio must stay within.
#pragma once

#include <string>

namespace bench {

// Adds a row; the names are those the benchmarks are registered under. A
// target of 0 means the ratio is shown for comparison only.
// Returns a value only so that a file can add its rows at start-up.
bool add_row(const std::string& label, const std::string& case_name, const std::string& baseline_name,
             double target);

// The bundled pictures folder (the source tree's pictures/).
std::string pictures_dir();

// Graphics mode on a headless backend, as the program starts it; called once
// before the benchmarks run, and again by those that run the whole program.
void start_graphics();

}  // namespace bench
