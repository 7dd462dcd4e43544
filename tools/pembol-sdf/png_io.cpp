// Reading and writing PNG images with libpng.
#include "png_io.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "errors.h"
#include "picture_format.h"

namespace psdf {

namespace {

// Larger images are refused rather than read into memory.
constexpr std::uint64_t kMaxPixels = 40'000'000;

// Frees libpng's state on every way out, also when an error is thrown between the header and the
// pixels. The version must be set before libpng is given the struct. The FILE is not its concern:
// read_png has to close that itself.
struct ReadImage {
    png_image image{};
    ReadImage() {
        image.version = PNG_IMAGE_VERSION;
    }
    ~ReadImage() { png_image_free(&image); }
};

// libpng's words for a file that ends in the middle.
std::string damage(const char* message) {
    if (std::strcmp(message, "Read Error") == 0) return "damaged PNG file: it ends too soon";
    return std::string("damaged PNG file: ") + message;
}

}  // namespace

// Reads the header first and the pixels only once the size is accepted, so that a huge claimed
// size costs no memory.
RgbaImage read_png(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw file_error(path, std::string("cannot open: ") + std::strerror(errno));
    unsigned char signature[8] = {};
    const std::size_t got = std::fread(signature, 1, sizeof signature, f);
    if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        const bool failed = std::ferror(f) != 0;
        // Kept because fclose may change errno before the message is made.
        const int e = errno;
        std::fclose(f);
        if (failed) throw file_error(path, std::string("cannot read: ") + std::strerror(e));
        throw file_error(path, "not a PNG file");
    }
    // libpng reads the signature itself, so it must start from the first byte again.
    std::rewind(f);

    ReadImage r;
    if (!png_image_begin_read_from_stdio(&r.image, f)) {
        std::fclose(f);
        throw file_error(path, damage(r.image.message));
    }
    RgbaImage out;
    out.width = static_cast<int>(r.image.width);
    out.height = static_cast<int>(r.image.height);
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (static_cast<std::uint64_t>(r.image.width) * r.image.height > kMaxPixels) {
        std::fclose(f);
        throw file_error(path, "image too large (" + std::to_string(r.image.width) + " x " +
                                   std::to_string(r.image.height) + ")");
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 320 x 200 takes 256000 bytes.
    r.image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(static_cast<std::size_t>(PNG_IMAGE_SIZE(r.image)));
    const int ok = png_image_finish_read(&r.image, nullptr, out.rgba.data(), 0, nullptr);
    std::fclose(f);
    if (!ok) throw file_error(path, damage(r.image.message));
    return out;
}

// `indexes` must hold width x height entries, as libpng reads that many. The stream stays open;
// after an error the uncommitted OutputFile removes its temporary file.
void write_png(OutputFile& out, int width, int height, const std::vector<std::uint8_t>& indexes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    std::uint8_t colormap[16 * 3];
    for (int c = 0; c < 16; ++c) {
        colormap[3 * c] = kPalette[c].r;
        colormap[3 * c + 1] = kPalette[c].g;
        colormap[3 * c + 2] = kPalette[c].b;
    }
    std::vector<std::uint8_t> clamped(indexes.size());
    // Keeps the low four bits, so that no index points past the 16 colours: 17 becomes 1.
    for (std::size_t k = 0; k < indexes.size(); ++k) clamped[k] = indexes[k] & 15;
    const int ok = png_image_write_to_stdio(&image, out.stream(), 0, clamped.data(), 0, colormap);
    const std::string message = image.message;
    png_image_free(&image);
    if (!ok) throw file_error(out.path(), "cannot write PNG: " + message);
}

}  // namespace psdf
