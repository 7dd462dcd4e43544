// The tool speaks the picture format's own terms: the shared format library's
// names (Header, kPalette, encode_picture, examine, ...) are the tool's names.
#pragma once

#include "format/palette.h"
#include "format/picture.h"

namespace psdf {
using namespace sdfformat;
}  // namespace psdf
