// Running the built pembol-sdf binary from a test, with its standard output
// and standard error kept apart.
#pragma once

#include <string>
#include <vector>

namespace fixtures {

struct ToolRun {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs the built tool with these arguments (standard input empty).
ToolRun tool(const std::vector<std::string>& args);

// The whole file as text ("" when it cannot be read).
std::string slurp(const std::string& path);

int lines(const std::string& text);

}  // namespace fixtures
