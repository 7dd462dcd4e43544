// The input limits' message.
#include "images/input.h"

#include "pagemaker/errors.h"

namespace psdf {

void refuse_too_many_pixels(const std::string& path, std::uint64_t width, std::uint64_t height) {
    // The 64-bit parameters keep the product of two 32-bit sizes from wrapping. Exactly 40,000,000
    // pixels, such as 8000 x 5000, still pass; 8000 x 5001 throws.
    if (width * height > kMaxImagePixels)
        throw file_error(path, "image too large (" + std::to_string(width) + " x " + std::to_string(height) +
                                   "): pembol-sdf reads images of up to " +
                                   std::to_string(kMaxImagePixels / 1'000'000) + " million pixels");
}

}  // namespace psdf
