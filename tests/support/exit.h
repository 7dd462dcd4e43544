// The one way tests catch the program's exit: while a CatchExit lives, the
// program's exit path (dos_exit) throws ProgramEnded, with the exit code,
// instead of ending the test process. Catches may nest.
//
//   support::CatchExit catching;
//   std::optional<int> code = support::exit_code_of([] { dosyaac("none.sdf"); });
#pragma once

#include <functional>
#include <optional>

namespace support {

struct ProgramEnded {
    int code;
};

class CatchExit {
public:
    CatchExit();
    ~CatchExit();  // the last one to go lets the exit path end the process again
    CatchExit(const CatchExit&) = delete;
    CatchExit& operator=(const CatchExit&) = delete;
};

// Runs `body` with the exit caught: the code the program ended with, or
// nothing when `body` returned.
std::optional<int> exit_code_of(const std::function<void()>& body);

}  // namespace support
