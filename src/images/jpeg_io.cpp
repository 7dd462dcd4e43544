// Reading JPEG images with libjpeg.
#include "images/jpeg_io.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "images/exif.h"
#include "images/files.h"
#include "images/input.h"
#include "pagemaker/errors.h"

namespace psdf {

namespace {

// libjpeg reports errors by a call that must not return: it jumps back to
// the setjmp in the function that called libjpeg, which keeps only plain
// values, so nothing is skipped on the way back.
struct Reader {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf back;
    std::FILE* file = nullptr;
    std::uint64_t bytes_read = 0;
    bool too_large = false;
    bool ended_early = false;
    std::size_t start_size = 0;  // bytes read before libjpeg took over, in `buffer`
    char message[JMSG_LENGTH_MAX] = {};
    JOCTET buffer[65536];
};

Reader& reader_of(j_common_ptr cinfo) { return *static_cast<Reader*>(cinfo->client_data); }

void on_error(j_common_ptr cinfo) {
    Reader& r = reader_of(cinfo);
    (*cinfo->err->format_message)(cinfo, r.message);
    std::longjmp(r.back, 1);
}

// Damaged data are only a warning to libjpeg, which draws on with grey; here
// they fail the file, since a page made from them would be wrong.
void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    Reader& r = reader_of(cinfo);
    if (r.message[0] == '\0') (*cinfo->err->format_message)(cinfo, r.message);
    cinfo->err->num_warnings++;
}

void init_source(j_decompress_ptr) {}

boolean fill_input(j_decompress_ptr cinfo) {
    Reader& r = reader_of(reinterpret_cast<j_common_ptr>(cinfo));
    std::size_t got = r.start_size;
    r.start_size = 0;
    if (got == 0) got = std::fread(r.buffer, 1, sizeof r.buffer, r.file);
    // A file that goes on past the limit (a pipe or a device) is stopped.
    if (r.bytes_read + got > kMaxImageFileBytes) {
        r.too_large = true;
        std::longjmp(r.back, 1);
    }
    r.bytes_read += got;
    if (got == 0) {
        // As libjpeg's own reader does: an end-of-image marker stands in, and
        // the file is marked as ending early.
        r.ended_early = true;
        r.buffer[0] = 0xff;
        r.buffer[1] = JPEG_EOI;
        got = 2;
    }
    r.source.next_input_byte = r.buffer;
    r.source.bytes_in_buffer = got;
    return TRUE;
}

void skip_input(j_decompress_ptr cinfo, long count) {
    Reader& r = reader_of(reinterpret_cast<j_common_ptr>(cinfo));
    while (count > 0) {
        if (static_cast<std::size_t>(count) <= r.source.bytes_in_buffer) {
            r.source.next_input_byte += count;
            r.source.bytes_in_buffer -= static_cast<std::size_t>(count);
            return;
        }
        count -= static_cast<long>(r.source.bytes_in_buffer);
        fill_input(cinfo);
    }
}

void term_source(j_decompress_ptr) {}

bool read_header(Reader& r, JDIMENSION& width, JDIMENSION& height, int& orientation) {
    if (setjmp(r.back)) return false;
    jpeg_read_header(&r.cinfo, TRUE);
    width = r.cinfo.image_width;
    height = r.cinfo.image_height;
    orientation = 1;
    for (jpeg_saved_marker_ptr m = r.cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && orientation == 1) orientation = exif_orientation(m->data, m->data_length);
    return true;
}

// Decodes every row into `rgba` (width x height x 4, already allocated).
bool read_rows(Reader& r, std::uint8_t* rgba, JSAMPLE* row) {
    if (setjmp(r.back)) return false;
    const bool cmyk = r.cinfo.jpeg_color_space == JCS_CMYK || r.cinfo.jpeg_color_space == JCS_YCCK;
    r.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&r.cinfo);
    const std::size_t width = r.cinfo.output_width;
    while (r.cinfo.output_scanline < r.cinfo.output_height) {
        std::uint8_t* out = rgba + 4 * width * r.cinfo.output_scanline;
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&r.cinfo, rows, 1) != 1) return false;
        for (std::size_t x = 0; x < width; ++x) {
            if (cmyk) {
                // Adobe's CMYK JPEGs (the common kind) store the inks inverted.
                const int k = row[4 * x + 3];
                for (int c = 0; c < 3; ++c) out[4 * x + c] = static_cast<std::uint8_t>((row[4 * x + c] * k + 127) / 255);
            } else {
                for (int c = 0; c < 3; ++c) out[4 * x + c] = row[3 * x + c];
            }
            out[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

}  // namespace

RgbaImage read_jpeg(const std::string& path) {
    return read_jpeg_from(open_input(path, kMaxImageFileBytes, "images"), path, nullptr, 0);
}

RgbaImage read_jpeg_from(std::FILE* file, const std::string& path, const std::uint8_t* start, std::size_t size) {
    auto reader = std::make_unique<Reader>();
    Reader& r = *reader;
    r.file = file;
    if (size > 0) std::memcpy(r.buffer, start, std::min(size, sizeof r.buffer));
    r.start_size = std::min(size, sizeof r.buffer);
    r.cinfo.client_data = &r;
    r.cinfo.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = on_error;
    r.errors.emit_message = on_message;
    jpeg_create_decompress(&r.cinfo);
    struct Cleanup {
        Reader& r;
        ~Cleanup() {
            jpeg_destroy_decompress(&r.cinfo);
            std::fclose(r.file);
        }
    } cleanup{r};
    r.source.init_source = init_source;
    r.source.fill_input_buffer = fill_input;
    r.source.skip_input_data = skip_input;
    r.source.resync_to_restart = jpeg_resync_to_restart;
    r.source.term_source = term_source;
    r.cinfo.src = &r.source;
    jpeg_save_markers(&r.cinfo, JPEG_APP0 + 1, 0xffff);

    auto fail = [&]() -> Error {
        if (r.too_large) refuse_too_large(path, kMaxImageFileBytes, "images");
        if (r.ended_early) return file_error(path, "damaged JPEG file: it ends too soon");
        return file_error(path, std::string("damaged JPEG file: ") + r.message);
    };
    JDIMENSION width = 0, height = 0;
    int orientation = 1;
    if (!read_header(r, width, height, orientation)) throw fail();
    refuse_too_many_pixels(path, width, height);
    RgbaImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.assign(4 * static_cast<std::size_t>(width) * height, 0);
    std::vector<JSAMPLE> row(4 * static_cast<std::size_t>(width));
    if (!read_rows(r, image.rgba.data(), row.data())) throw fail();
    if (r.ended_early || r.errors.num_warnings > 0) throw fail();
    return orient(image, orientation);
}

}  // namespace psdf
