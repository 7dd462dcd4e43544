// Running the built pembol-sdf binary from a test.
#include "tool_run.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace fixtures {

ToolRun tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {PEMBOL_SDF_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(all);
}

std::string at(const std::string& s, const TempDir& dir) {
    std::string r = s;
    // Each search starts again at the front, so the folder's path must not contain "@" itself, or
    // the loop would not end.
    for (std::size_t p; (p = r.find('@')) != std::string::npos;) r.replace(p, 1, dir.path());
    return r;
}

// A last line without a line end is not counted: "a\nb" gives 1.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace fixtures
