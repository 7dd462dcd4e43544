// Test support for the picture tool: small PNG files made with libpng, the
// tool's two standard pages, and (from the tests' shared support) temporary
// folders, whole files and the painter for 320 x 200 pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/image.h"

namespace fixtures {

using support::TempDir;
using support::exists;
using support::read_bytes;
using support::read_file;
using support::write_bytes;
using support::write_text;

// A page of colour indexes, white and 320 x 200 unless told otherwise:
// Page(w, h, colour). Its outlines are 1 pixel wide unless told otherwise.
using Page = support::Image;

// PNG writers for fixtures. `rgba`: 4 bytes a pixel; `grey`: 1 byte a pixel.
void write_rgba_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
void write_grey_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& grey);
// Colour indexes 0 to 15 as an RGB PNG in the display colours.
void write_indexed_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indexes);

// A PNG stored in one of the file's own layouts, written with libpng's
// low-level calls from 8-bit RGBA pixels: grey takes the red sample (and must
// be a level the bit depth can hold), 16 bits store v as v * 257, a palette
// holds each distinct colour once (transparency in a tRNS chunk).
struct PngKind {
    const char* name;
    int colour_type;  // PNG_COLOR_TYPE_...
    int bit_depth;
    bool interlaced;
};
void write_png_kind(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    const PngKind& kind);

// A JPEG written with libjpeg: 1 (grey) or 3 (RGB) samples a pixel; with
// `orientation` 1 to 8 an EXIF APP1 marker carrying that orientation tag
// (in the byte order `big_endian` says), with 0 none.
void write_jpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& samples,
                int components, int quality, int orientation = 0, bool big_endian = false);

// A 69-byte grey PNG whose header claims `width` x `height` pixels and whose
// image data are one byte, as a cut or lying file has.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height);

// Reads a PNG back as colour indexes (exact display colours only; anything
// else fails the test).
std::vector<std::uint8_t> read_indexed_png(const std::string& path, int& width, int& height);

// A colouring page that passes the check: 2-pixel outlines of a house with a
// door and a window, on white: four regions (outside, wall, door, window).
Page good_page();
// One box drawn with a 2-pixel outline that has a 1-pixel gap in its right
// wall: the inside leaks into the outside and the page is a single region.
Page leaking_page();
// A box (60, 40)-(260, 160) split into two rooms by a wall at x 159-160, all
// 2 pixels thick, with a gap of `gap` pixels in the wall from y 100 down (no
// gap for 0), and 7 little closed boxes along the top: 10 regions when the
// wall is closed, 9 when it has a gap.
Page two_rooms(int gap);
// A page with `count` regions (1 to 241): the background and count - 1 little
// boxes with 8 x 8 pixels inside, in rows of 20 boxes 4 pixels apart.
Page page_with_regions(int count);

// Three boxes side by side in 3-pixel lines of `ink` on `paper`, 320 x 200:
// four regions with the paper around them.
Page three_boxes(std::uint8_t ink, std::uint8_t paper);

// A drawing as a phone photographs it, in grey: 3 x 3 boxes in lines of a
// 150th of the width, at least 3 pixels (ten regions with the paper around them), light falling
// from bright on the left to a deep shadow on the right, lines a quarter as
// bright as the paper around them, and grain.
Page photographed_boxes(int width, int height);

}  // namespace fixtures
