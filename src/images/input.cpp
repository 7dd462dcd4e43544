// The input limits' message.
#include "images/input.h"

#include "pagemaker/errors.h"
#include "language/words.h"

namespace psdf {

void refuse_too_many_pixels(const std::string& path, std::uint64_t width, std::uint64_t height) {
    if (width * height > kMaxImagePixels)
        throw file_error(path, language::format(_("image too large (%llu x %llu): pembol-sdf reads images of up to %llu "
                                                  "million pixels"),
                                                static_cast<unsigned long long>(width),
                                                static_cast<unsigned long long>(height),
                                                static_cast<unsigned long long>(kMaxImagePixels / 1'000'000)));
}

}  // namespace psdf
