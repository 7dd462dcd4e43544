// The command line of pembol-sdf.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace psdf {

// Runs the tool on the arguments after the program name; returns the exit
// code. Reports go to `out`, each error as one line to `err`.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

constexpr int kExitFault = 1;  // a file could not be read, written or judged good
constexpr int kExitUsage = 2;  // the command line itself is wrong

}  // namespace psdf
