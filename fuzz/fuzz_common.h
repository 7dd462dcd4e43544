// What the fuzz targets share: a private folder, a fresh program state on the
// headless backend for every input, and the program's exit path turned into an
// exception, so that an input that makes the program end is seen, not fatal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

struct ProgramEnded {
    int code;
};

// The folder the target works in (made once, the current directory).
const std::string& folder();
// Writes bytes into a file of the folder; returns its path.
std::string write(const std::string& name, const std::uint8_t* data, std::size_t size);
// Program state and platform back to power-on, graphics on.
void fresh_program();
// Graphics off, streams closed.
void end_program();

}  // namespace fuzz
