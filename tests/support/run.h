// Running another program from a test to its end: standard input from
// /dev/null, its output and errors caught through files.
#pragma once

#include <string>
#include <vector>

namespace support {

struct ProgramRun {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
    long peak_kib = 0;  // the most memory the run held (its peak resident set)
};

// `argv[0]` is the program's path, or its name to look up in PATH. A program
// that cannot be started fails the test.
ProgramRun run_program(std::vector<std::string> argv);

}  // namespace support
