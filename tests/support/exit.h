// The one way tests catch the program's exit: the platform's CatchExit, and a
// helper that runs a piece of the program and tells how it ended.
//
//   std::optional<int> code = support::exit_code_of([] { dosyaac("none.sdf"); });
#pragma once

#include <functional>
#include <optional>

#include "dos/dosexit.h"

namespace support {

using platform::CatchExit;
using platform::ProgramEnded;

// Runs `body` with the exit caught: the code the program ended with, or
// nothing when `body` returned.
std::optional<int> exit_code_of(const std::function<void()>& body);

}  // namespace support
