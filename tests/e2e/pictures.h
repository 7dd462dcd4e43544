// Picture files for the end-to-end tests, written with the picture-format
// library's encoder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"

namespace e2e {

constexpr int kPicW = sdfformat::kWidth, kPicH = sdfformat::kHeight;
constexpr std::uint8_t kBlack = sdfformat::kBlack, kGreen = 2, kYellow = 14, kWhite = sdfformat::kWhite;

// A white page with one outlined square, picture (20, 20) to (100, 100):
// region A, around screen point kInA.
std::vector<std::uint8_t> one_square_page();
constexpr std::pair<int, int> kInA{120, 120};

// Writes a 320 x 200 picture file of these pixels (row by row, colours 0 to 15).
void write_picture(const std::string& path, const std::vector<std::uint8_t>& px);

}  // namespace e2e
