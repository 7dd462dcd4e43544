// The program's source rectangles and ratios, and a picture drawn from a fresh
// program state into a hash of the whole frame.
#pragma once

#include <cstdint>

#include "odd_files.h"

namespace platform {
class HeadlessBackend;
}

namespace odd {

struct Rect {
    const char* name;
    std::int32_t l, t, r, b, x, y, orank;
};

// Main picture, preview, chooser panel, chooser button.
extern const Rect kProgramRects[4];

// A fresh program state (every program-wide variable and platform service at
// its start) with graphics on, on the given headless backend.
void fresh_graphics_on(platform::HeadlessBackend& backend);

// FNV-1a over the 640 x 480 frame.
std::uint64_t frame_hash();

// Writes the file into a temporary folder, opens it from a fresh program state
// (read buffer all zero) on the headless backend, draws the rectangle with the
// program's renderer or with the reference one, and returns the frame's hash.
std::uint64_t fresh_screen_hash(const File& file, const Rect& rect, bool with_reference);

}  // namespace odd
