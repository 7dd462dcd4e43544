// Writing the drawing of a page's regions (show.h) as a PNG file.
#pragma once

#include <cstdint>
#include <vector>

#include "images/files.h"

namespace psdf {

// Writes draw_show's kShowWidth x kShowHeight RGB pixels as an RGB PNG into
// `out` (which the caller commits).
void write_show_png(OutputFile& out, const std::vector<std::uint8_t>& rgb);

}  // namespace psdf
