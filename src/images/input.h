// What the tool reads into: the one image type every image reader (PNG and
// JPEG alike) fills (rgba_image.h, which the page-maker takes as it is), and
// the limits on what is read, each checked before anything large is read or
// allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pagemaker/rgba_image.h"

namespace psdf {

// The largest picture file read: far more than any picture needs (one with a
// run byte for every pixel has 64 102 bytes), small enough to read at once.
constexpr std::uint64_t kMaxPictureFileBytes = 16u << 20;

// Images larger than these are refused rather than read into memory.
constexpr std::uint64_t kMaxImagePixels = 40'000'000;
constexpr std::uint64_t kMaxImageFileBytes = 256u << 20;

// "image too large (9000 x 9000): ..." when the size passes kMaxImagePixels.
void refuse_too_many_pixels(const std::string& path, std::uint64_t width, std::uint64_t height);

}  // namespace psdf
