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

// Reads a PNG back as colour indexes (exact display colours only; anything
// else fails the test).
std::vector<std::uint8_t> read_indexed_png(const std::string& path, int& width, int& height);

// A colouring page that passes the check: 2-pixel outlines of a house with a
// door and a window, on white: four regions (outside, wall, door, window).
Page good_page();
// One box drawn with a 2-pixel outline that has a 1-pixel gap in its right
// wall: the inside leaks into the outside and the page is a single region.
Page leaking_page();

}  // namespace fixtures
