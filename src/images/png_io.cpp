// Reading and writing PNG images with libpng.
#include "images/png_io.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"
#include "images/input.h"
#include "pagemaker/errors.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// libpng's words for a file that ends in the middle.
std::string damage(const char* message) {
    if (std::strcmp(message, "Read Error") == 0) return "damaged PNG file: it ends too soon";
    return std::string("damaged PNG file: ") + message;
}

// libpng reports errors by jumping back to a setjmp; the functions holding
// one keep only plain values, so nothing is skipped on the way back.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    // A pipe or a device is read whole first, so that its length is known
    // like a file's; its bytes after the signature are these.
    std::vector<std::uint8_t> held;
    bool from_held = false;
    std::uint64_t bytes_read = 0;
    std::uint64_t file_size = 0;
    bool too_large = false;
    char message[200] = {};
};

void on_error(png_structp png, png_const_charp message) {
    Reader* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Reads from the file, and stops a file that goes on past the image limit
// (a pipe or a device, whose size was not known when it was opened).
void read_data(png_structp png, png_bytep data, png_size_t length) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->from_held) {
        const std::uint64_t at = r->bytes_read - 8;
        if (at + length > r->held.size()) png_error(png, "Read Error");
        std::memcpy(data, r->held.data() + at, length);
    } else if (std::fread(data, 1, length, r->file) != length) {
        png_error(png, "Read Error");
    }
    r->bytes_read += length;
}

// Reads the rest of a pipe or a device into `held`, up to the image limit.
bool hold_rest(Reader& r) {
    std::uint8_t buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, r.file)) > 0) {
        if (8 + r.held.size() + got > kMaxImageFileBytes) {
            r.too_large = true;
            return false;
        }
        r.held.insert(r.held.end(), buffer, buffer + got);
    }
    if (std::ferror(r.file)) {
        std::snprintf(r.message, sizeof r.message, "%s", "Read Error");
        return false;
    }
    r.from_held = true;
    r.file_size = 8 + r.held.size();
    return true;
}

// The fewest bytes of compressed image data that can hold `width` x `height`
// pixels of this layout: each row's bytes (and, unless interlaced, its
// filter byte) at deflate's best ratio, 1032 to 1. A file that holds fewer
// is cut short or lies about its size, and is refused before the image's
// memory (up to 160 MB) is taken for it.
std::uint64_t least_image_data(const Reader& r, png_uint_32 width, png_uint_32 height) {
    const int channels = png_get_channels(r.png, r.info);
    const std::uint64_t bits = static_cast<std::uint64_t>(channels) * png_get_bit_depth(r.png, r.info);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    const std::uint64_t raw = interlaced ? std::uint64_t{width} * height * bits / 8
                                         : std::uint64_t{height} * (1 + (std::uint64_t{width} * bits + 7) / 8);
    return raw / 1032;
}

// The header, and the changes that turn any PNG into 8-bit RGBA: palette and
// grey expanded, transparency made an alpha channel, 16 bits scaled to 8,
// passes of an interlaced image joined. The values are taken as they are
// stored, without gamma correction, as image viewers show them.
bool read_header(Reader& r, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, read_data);
    png_set_sig_bytes(r.png, 8);  // read already, and checked
    png_read_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    return true;
}

bool start_rows(Reader& r, int& passes) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    const int colour_type = png_get_color_type(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    if (depth == 16) png_set_scale_16(r.png);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if ((colour_type & PNG_COLOR_MASK_COLOR) == 0 && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
    if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(r.png);
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != 4 * static_cast<png_size_t>(png_get_image_width(r.png, r.info))) {
        std::snprintf(r.message, sizeof r.message, "%s", "its pixels do not turn into 8-bit RGBA");
        return false;
    }
    return true;
}

bool read_rows(Reader& r, std::uint8_t* rgba, png_uint_32 width, png_uint_32 height, int passes) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(r.png, rgba + 4 * static_cast<std::size_t>(width) * y, nullptr);
    png_read_end(r.png, nullptr);
    return true;
}

}  // namespace

RgbaImage read_png(const std::string& path) {
    std::FILE* file = open_input(path, kMaxImageFileBytes, "images");
    std::uint8_t start[8] = {};
    const std::size_t got = read_start(file, path, start, sizeof start);
    return read_png_from(file, path, start, got);
}

RgbaImage read_png_from(std::FILE* file, const std::string& path, const std::uint8_t* start, std::size_t size) {
    Reader r;
    r.file = file;
    if (size != 8 || png_sig_cmp(start, 0, 8) != 0) {
        std::fclose(r.file);
        throw file_error(path, "not a PNG file");
    }
    r.bytes_read = 8;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
    if (r.png) r.info = png_create_info_struct(r.png);
    struct Cleanup {
        Reader& r;
        ~Cleanup() {
            if (r.png) png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
            std::fclose(r.file);
        }
    } cleanup{r};
    if (!r.png || !r.info) throw Error("out of memory");
    // No limit of libpng's own: the pixel limit below is the tool's.
    png_set_user_limits(r.png, 0x7fffffff, 0x7fffffff);

    auto fail = [&]() -> Error {
        if (r.too_large) refuse_too_large(path, kMaxImageFileBytes, "images");
        return file_error(path, damage(r.message));
    };
    struct stat st {};
    if (fstat(fileno(r.file), &st) == 0 && S_ISREG(st.st_mode)) {
        r.file_size = static_cast<std::uint64_t>(st.st_size);
    } else if (!hold_rest(r)) {
        throw fail();
    }
    png_uint_32 width = 0, height = 0;
    if (!read_header(r, width, height)) throw fail();
    refuse_too_many_pixels(path, width, height);
    // What follows the header chunks is all the image data there can be.
    const std::uint64_t after_header = r.file_size > r.bytes_read ? r.file_size - r.bytes_read : 0;
    if (after_header < least_image_data(r, width, height))
        throw file_error(path, "damaged PNG file: its " + std::to_string(r.file_size) + " bytes cannot hold the " +
                                   std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels its header claims");
    int passes = 1;
    if (!start_rows(r, passes)) throw fail();
    RgbaImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.assign(4 * static_cast<std::size_t>(width) * height, 0);
    if (!read_rows(r, out.rgba.data(), width, height, passes)) throw fail();
    return out;
}

struct PngRowWriter::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    int write_error = 0;  // errno of a failed write, to name the cause (a full disc, a size limit)
    char message[200] = {};
    std::vector<std::uint8_t> row;
};

namespace {

void on_write_error(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngRowWriter::State*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}

void write_data(png_structp png, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngRowWriter::State*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, s->file) != length) {
        s->write_error = errno;
        png_error(png, "Write Error");
    }
}

void flush_data(png_structp png) { std::fflush(static_cast<PngRowWriter::State*>(png_get_io_ptr(png))->file); }

// The words for a failed write: the system's reason when a write failed.
std::string write_failure(const PngRowWriter::State& s) {
    if (s.write_error) return std::string("cannot write: ") + std::strerror(s.write_error);
    return std::string("cannot write PNG: ") + s.message;
}

bool write_header(PngRowWriter::State& s, std::FILE* file, int width, int height) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    s.file = file;
    png_set_write_fn(s.png, &s, write_data, flush_data);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = {kPalette[c].r, kPalette[c].g, kPalette[c].b};
    png_set_PLTE(s.png, s.info, colours, 16);
    png_write_info(s.png, s.info);
    png_set_packing(s.png);  // one byte a pixel in, two pixels a byte in the file
    return true;
}

bool write_row(PngRowWriter::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_row(s.png, s.row.data());
    return true;
}

bool write_end(PngRowWriter::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

PngRowWriter::PngRowWriter(OutputFile& out, int width, int height)
    : state_(new State), out_(out), width_(width) {
    state_->row.resize(static_cast<std::size_t>(width));
    state_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state_, on_write_error, on_warning);
    if (state_->png) state_->info = png_create_info_struct(state_->png);
    if (!state_->png || !state_->info) {
        delete state_;
        state_ = nullptr;
        throw Error("out of memory");
    }
    if (!write_header(*state_, out.stream(), width, height)) {
        const std::string message = write_failure(*state_);
        png_destroy_write_struct(&state_->png, &state_->info);
        delete state_;
        state_ = nullptr;
        throw file_error(out.path(), message);
    }
}

PngRowWriter::~PngRowWriter() {
    if (!state_) return;
    png_destroy_write_struct(&state_->png, &state_->info);
    delete state_;
}

void PngRowWriter::row(const std::uint8_t* indexes) {
    for (int x = 0; x < width_; ++x) state_->row[x] = indexes[x] & 15;
    if (!write_row(*state_)) throw file_error(out_.path(), write_failure(*state_));
}

void PngRowWriter::finish() {
    if (!write_end(*state_)) throw file_error(out_.path(), write_failure(*state_));
}

void write_png(OutputFile& out, int width, int height, const std::vector<std::uint8_t>& indexes) {
    PngRowWriter writer(out, width, height);
    for (int y = 0; y < height; ++y) writer.row(&indexes[static_cast<std::size_t>(y) * width]);
    writer.finish();
}

}  // namespace psdf
