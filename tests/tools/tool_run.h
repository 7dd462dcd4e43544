// Running the built pembol-sdf binary (and the programs that read what it
// writes) from a test.
#pragma once

#include <string>
#include <vector>

#include "fixtures.h"
#include "support/run.h"

namespace fixtures {

using ToolRun = support::ProgramRun;

// Runs the built tool with these arguments, standard input from /dev/null;
// its output goes through files.
ToolRun tool(const std::vector<std::string>& args);
// Runs another program the same way.
using support::run_program;

// `s` with every "@" standing for the folder's path.
std::string at(const std::string& s, const TempDir& dir);

// How many lines a text has (its line ends).
int lines(const std::string& text);

}  // namespace fixtures
