// Reading a PNG or JPEG image, whichever the file holds.
#include "images/image_input.h"

#include <array>
#include <cstring>

#include "images/files.h"
#include "images/jpeg_io.h"
#include "images/png_io.h"
#include "pagemaker/errors.h"

namespace psdf {

namespace {

using namespace std::string_view_literals;

const std::array<ImageKind, 2> kImageKinds = {{
    {"\x89PNG\r\n\x1a\n"sv, "a PNG image", read_png_from},
    {"\xff\xd8\xff"sv, "a JPEG image", read_jpeg_from},
}};

}  // namespace

const ImageKind* image_kind(const std::uint8_t* start, std::size_t size) {
    for (const ImageKind& kind : kImageKinds)
        if (size >= kind.magic.size() && std::memcmp(start, kind.magic.data(), kind.magic.size()) == 0) return &kind;
    return nullptr;
}

RgbaImage read_image(const std::string& path) {
    // The first bytes say which it is; they go on to the reader with the
    // open file, so that a pipe, which cannot be read twice, works too.
    std::FILE* f = open_input(path, kMaxImageFileBytes, "images");
    std::uint8_t start[kImageMagicBytes] = {};
    const std::size_t got = read_start(f, path, start, sizeof start);
    if (const ImageKind* kind = image_kind(start, got)) return kind->read(f, path, start, got);
    std::fclose(f);
    throw file_error(path, "not a PNG or JPEG file");
}

}  // namespace psdf
