// Reading a PNG or JPEG image, whichever the file holds.
#include "image_input.h"

#include <cstdio>
#include <cstring>

#include "errors.h"
#include "files.h"
#include "jpeg_io.h"

namespace psdf {

void refuse_too_many_pixels(const std::string& path, std::uint64_t width, std::uint64_t height) {
    if (width * height > kMaxImagePixels)
        throw file_error(path, "image too large (" + std::to_string(width) + " x " + std::to_string(height) +
                                   "): pembol-sdf reads images of up to " +
                                   std::to_string(kMaxImagePixels / 1'000'000) + " million pixels");
}

RgbaImage read_image(const std::string& path) {
    // The first bytes say which it is; they go on to the reader with the
    // open file, so that a pipe, which cannot be read twice, works too.
    std::FILE* f = open_input(path, kMaxImageFileBytes, "images");
    std::uint8_t start[8] = {};
    const std::size_t got = read_start(f, path, start, sizeof start);
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got == sizeof kPng && std::memcmp(start, kPng, sizeof kPng) == 0) return read_png_from(f, path, start, got);
    if (got >= 3 && start[0] == 0xff && start[1] == 0xd8 && start[2] == 0xff) return read_jpeg_from(f, path, start, got);
    std::fclose(f);
    throw file_error(path, "not a PNG or JPEG file");
}

}  // namespace psdf
