// Running the built pembol-sdf binary (and the programs that read what it
// writes) from a test.
#pragma once

#include <string>
#include <vector>

#include "fixtures.h"

namespace fixtures {

struct ToolRun {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
    long peak_kib = 0;  // the most memory the run held (its peak resident set)
};

// Runs the built tool with these arguments, standard input from /dev/null;
// its output goes through files.
ToolRun tool(const std::vector<std::string>& args);
// Runs another program the same way: `argv[0]` is its path, or its name to
// look up in PATH.
ToolRun run_program(std::vector<std::string> argv);

// `s` with every "@" standing for the folder's path.
std::string at(const std::string& s, const TempDir& dir);

// How many lines a text has (its line ends).
int lines(const std::string& text);

}  // namespace fixtures
