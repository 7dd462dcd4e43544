// Fixtures for the picture tool's tests: PNG images and pages written by the
// tests themselves.
#include "fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "format/palette.h"
#include "format/picture.h"

namespace fixtures {

// Builds what the picture tests feed in: PNG bytes, PNG and JPEG files, and drawn pages; it also
// reads a PNG back as palette indexes. The RGBA, grey and indexed writers share one helper over
// libpng's simplified API, while write_png_kind uses the full API to choose bit depth, colour type
// and interlacing. A writer that cannot open its file throws; the reader instead records a test
// failure and returns an empty vector. Here the header claims any size the caller asks for, though
// the image data holds a single byte.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, std::vector<std::uint8_t> data) {
        // The length field counts the data alone, but the CRC covers type and data, so the size is
        // taken before the type goes in front. For IHDR that gives a length of 13 and a CRC over
        // 17 bytes.
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int k = 3; k >= 0; --k) png.push_back(static_cast<std::uint8_t>(n >> (8 * k)));
        data.insert(data.begin(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uLong crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
        for (int k = 3; k >= 0; --k) png.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {width, height})
        for (int k = 3; k >= 0; --k) ihdr.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey, not interlaced
    chunk("IHDR", ihdr);
    // A zlib stream of one stored byte: header, block, adler32.
    chunk("IDAT", {0x78, 0x01, 0x01, 0x01, 0x00, 0xfe, 0xff, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

namespace {

void write_simplified(const std::string& path, int width, int height, png_uint_32 format, const void* data) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // A row stride of 0 means the rows lie packed without padding, so data must hold width x
    // height pixels in the layout that format names.
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!ok) throw std::runtime_error("fixture PNG " + path + ": " + message);
}

}  // namespace

void write_rgba_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    write_simplified(path, width, height, PNG_FORMAT_RGBA, rgba.data());
}

void write_grey_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey) {
    write_simplified(path, width, height, PNG_FORMAT_GRAY, grey.data());
}

void write_indexed_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indexes) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(indexes.size() * 3);
    for (std::uint8_t c : indexes) {
        // The mask keeps the lookup within 16 colours: an index of 17 is written as colour 1.
        const sdfformat::Rgb& p = sdfformat::kPalette[c & 15];
        rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
    write_simplified(path, width, height, PNG_FORMAT_RGB, rgb.data());
}

void write_png_kind(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    const PngKind& kind) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write fixture " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to here, so this branch releases its structs and the
    // file before it throws.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("fixture PNG " + path + " cannot be written");
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.bit_depth,
                 kind.colour_type, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::size_t n = static_cast<std::size_t>(width) * height;
    // Each pixel's samples at the file's depth, before packing.
    std::vector<std::vector<unsigned>> rows(static_cast<std::size_t>(height));
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Times 257 stretches 8 bits exactly over 16: 255 becomes 65535 and 128 becomes 0x8080. Below
    // 8 bits only grey is scaled down, by levels: at 4 bits a grey of 200 becomes 200 * 15 / 255 =
    // 11.
    const unsigned wide = kind.bit_depth == 16 ? 257 : 1;
    const unsigned levels = (1u << std::min(kind.bit_depth, 8)) - 1;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t* p = &rgba[4 * k];
        auto& row = rows[k / static_cast<std::size_t>(width)];
        auto put = [&](std::initializer_list<int> channels) {
            for (int c : channels) row.push_back(p[c] * wide);
        };
        switch (kind.colour_type) {
            case PNG_COLOR_TYPE_GRAY: row.push_back(p[0] * levels / 255 * wide); break;
            case PNG_COLOR_TYPE_GRAY_ALPHA: put({0, 3}); break;
            case PNG_COLOR_TYPE_RGB: put({0, 1, 2}); break;
            case PNG_COLOR_TYPE_RGB_ALPHA: put({0, 1, 2, 3}); break;
            case PNG_COLOR_TYPE_PALETTE: {
                // Indexes follow the order in which colours first appear. Alpha counts in the
                // match, so one red at alpha 255 and at 128 takes two entries. The distinct
                // colours must fit the depth, 16 at 4 bits, because the packing further down does
                // not mask the index.
                std::size_t at = 0;
                while (at < palette.size() && !(palette[at].red == p[0] && palette[at].green == p[1] &&
                                                palette[at].blue == p[2] && alphas[at] == p[3]))
                    ++at;
                if (at == palette.size()) {
                    palette.push_back({p[0], p[1], p[2]});
                    alphas.push_back(p[3]);
                }
                row.push_back(static_cast<unsigned>(at));
                break;
            }
        }
    }
    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // A wholly opaque palette gets no tRNS chunk. Palette and alphas must be set before
        // png_write_info, which writes these chunks ahead of the image data.
        if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // Pack the samples into bytes as the file stores them (big-endian, high bits first).
    std::vector<std::vector<png_byte>> packed;
    for (const auto& row : rows) {
        std::vector<png_byte> bytes;
        // Starting afresh for each row makes every row begin on a byte boundary, as PNG requires.
        // At 4 bits the samples 11 and 5 share the byte 0xB5.
        unsigned bits = 0, filled = 0;
        for (unsigned v : row) {
            if (kind.bit_depth == 16) {
                bytes.push_back(static_cast<png_byte>(v >> 8));
                bytes.push_back(static_cast<png_byte>(v & 255));
            } else if (kind.bit_depth == 8) {
                bytes.push_back(static_cast<png_byte>(v));
            } else {
                bits = (bits << kind.bit_depth) | v;
                filled += static_cast<unsigned>(kind.bit_depth);
                if (filled == 8) {
                    bytes.push_back(static_cast<png_byte>(bits));
                    bits = filled = 0;
                }
            }
        }
        // A part-filled last byte is moved up to the high bits: three 1-bit samples 1, 0, 1 become
        // 0xA0.
        if (filled) bytes.push_back(static_cast<png_byte>(bits << (8 - filled)));
        packed.push_back(bytes);
    }
    std::vector<png_bytep> pointers;
    for (auto& row : packed) pointers.push_back(row.data());
    // Whole rows are passed even for an interlaced file, since png_write_image makes the Adam7
    // passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

namespace {

// The EXIF body of an APP1 marker holding one orientation tag.
std::vector<JOCTET> exif_with_orientation(int orientation, bool big_endian) {
    // Byte by byte with push_back: GCC 12 in a Release build takes inserting
    // short lists into a growing vector for an overflow (GCC bug 106199).
    std::vector<JOCTET> b;
    for (char c : {'E', 'x', 'i', 'f', '\0', '\0', big_endian ? 'M' : 'I', big_endian ? 'M' : 'I'})
        b.push_back(static_cast<JOCTET>(c));
    // The number 42 becomes 2A 00 after the mark II and 00 2A after MM; u32 also swaps its halves
    // to match.
    auto u16 = [&](unsigned v) {
        const JOCTET high = static_cast<JOCTET>(v >> 8), low = static_cast<JOCTET>(v & 255);
        b.push_back(big_endian ? high : low);
        b.push_back(big_endian ? low : high);
    };
    auto u32 = [&](unsigned v) {
        u16(big_endian ? v >> 16 : v & 0xffff);
        u16(big_endian ? v & 0xffff : v >> 16);
    };
    u16(42);
    // Offsets count from the byte order mark, not from the Exif signature: mark, 42 and this
    // offset take 2 + 2 + 4 = 8 bytes.
    u32(8);  // the first IFD right behind the TIFF header
    u16(2);  // two entries: a resolution unit first, then the orientation
    // An entry is 12 bytes: tag, type 3 (a 16-bit number), a count of 1, then the value in the
    // first half of a 4-byte field. A reader has to step over this entry to reach the orientation.
    u16(0x0128); u16(3); u32(1); u16(2); u16(0);
    u16(0x0112); u16(3); u32(1); u16(static_cast<unsigned>(orientation)); u16(0);
    u32(0);  // no next IFD
    return b;
}

}  // namespace

void write_jpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& samples,
                int components, int quality, int orientation, bool big_endian) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write fixture " + path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which can already report
    // through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so they come after it; they also set a quality, so
    // the caller's must follow them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (orientation > 0) {
        const auto exif = exif_with_orientation(orientation, big_endian);
        // Extra markers are only accepted between jpeg_start_compress and the first scanline. An
        // orientation of 0 leaves the EXIF block out.
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::size_t at = static_cast<std::size_t>(cinfo.next_scanline) * width * components;
        // libjpeg takes pointers to writable samples, so each line is copied out of the const
        // input. jpeg_write_scanlines advances next_scanline, which ends the loop.
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), row.size(), row.begin());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

std::vector<std::uint8_t> read_indexed_png(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
    // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        ADD_FAILURE() << path << ": cannot read";
        return {};
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(width) * height);
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        const sdfformat::Rgb c{rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]};
        // Only an exact match counts, so a colour one level off fails the test. By then width and
        // height are already set, although the result is empty.
        const auto it = std::find(sdfformat::kPalette.begin(), sdfformat::kPalette.end(), c);
        if (it == sdfformat::kPalette.end()) {
            ADD_FAILURE() << path << ": pixel " << k << " is not a display colour";
            return {};
        }
        indexes[k] = static_cast<std::uint8_t>(it - sdfformat::kPalette.begin());
    }
    return indexes;
}

Page good_page() {
    Page p;
    p.outline(100, 60, 220, 170, 0, 2);   // wall
    p.outline(140, 110, 170, 170, 0, 2);  // door, standing on the wall's bottom line
    p.outline(180, 80, 205, 100, 0, 2);   // window
    return p;
}

Page leaking_page() {
    Page p;
    p.outline(100, 60, 220, 170, 0, 2);
    p.fill(219, 120, 220, 120, 15);  // a 1-pixel gap through the right wall
    return p;
}

// The dividing wall takes columns 159 and 160, and the gap opens it from row 100 down: a gap of 3
// clears rows 100 to 102, and 0 keeps it whole. Seven separate small boxes stand above the rooms.
Page two_rooms(int gap) {
    Page p;
    p.outline(60, 40, 260, 160, 0, 2);
    p.fill(159, 40, 160, 160, 0);
    if (gap > 0) p.fill(159, 100, 160, 100 + gap - 1, 15);
    for (int k = 0; k < 7; ++k) p.outline(60 + 30 * k, 10, 79 + 30 * k, 29, 0, 2);
    return p;
}

// The paper around the boxes is a region too, hence count - 1 boxes. They are 12 pixels wide at a
// step of 16, 20 to a row, so the last column ends at x = 317 and box 23 starts at (50, 18).
Page page_with_regions(int count) {
    Page p;
    for (int k = 0; k < count - 1; ++k) {
        const int x = 2 + 16 * (k % 20), y = 2 + 16 * (k / 20);
        p.outline(x, y, x + 11, y + 11, 0, 2);
    }
    return p;
}

Page three_boxes(std::uint8_t ink, std::uint8_t paper) {
    Page p(320, 200, paper);
    for (int k = 0; k < 3; ++k) p.outline(20 + 100 * k, 50, 100 + 100 * k, 150, ink, 3);
    return p;
}

Page photographed_boxes(int width, int height) {
    Page drawing(width, height, 255);
    // Lines scale with the picture but stay at least 3 pixels thick: a width of 1500 gives 10.
    const int line = std::max(3, width / 150);
    const int bw = width * 28 / 100, bh = height * 27 / 100;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int x0 = width * 6 / 100 + c * (bw + width / 25), y0 = height * 7 / 100 + r * (bh + height / 25);
            drawing.outline(x0, y0, x0 + bw, y0 + bh, 0, line);
        }
    Page photo(width, height, 0);
    // A fixed seed gives the same grain on every run. The top byte of each step is used, as the
    // low bits of such a generator repeat quickly.
    std::uint32_t seed = 12345;
    auto grain = [&]() {  // roughly normal, spread about 7 levels
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1664525u + 1013904223u;
            sum += static_cast<int>(seed >> 24);
        }
        // Four bytes sum to 0 to 1020 with 510 in the middle, so the grain lies between -34 and
        // 34.
        return (sum - 510) / 15;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double across = static_cast<double>(x) / width;
            // The light falls off smoothly around 62% of the width. In the top row paper goes from
            // about 235 at the left to 76 at the right, and ink, a quarter of that, from about 59
            // to 19. With grain added, lit ink and shadowed paper can overlap, so one fixed
            // threshold does not part them.
            const double shade = 1.0 / (1.0 + std::exp((across - 0.62) * 14));  // 1 in the light, 0 in the shadow
            const double paper = 75 + 160 * shade - 10.0 * y / height;
            const double v = drawing.at(x, y) == 0 ? paper * 0.25 : paper;
            // Clamping comes before the narrowing cast: ink of 19 with a grain of -34 gives 0,
            // where -15 would wrap to 241.
            photo.set(x, y, static_cast<std::uint8_t>(std::clamp(static_cast<int>(v) + grain(), 0, 255)));
        }
    return photo;
}

}  // namespace fixtures
