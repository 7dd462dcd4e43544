// Picture files for the end-to-end tests, written with the picture-format
// library's encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/palette.h"
#include "format/picture.h"

namespace e2e {

constexpr int kPicW = sdfformat::kWidth, kPicH = sdfformat::kHeight;
constexpr std::uint8_t kBlack = sdfformat::kBlack, kGreen = 2, kYellow = 14, kWhite = sdfformat::kWhite;

// Writes a 320 x 200 picture file of these pixels (row by row, colours 0 to 15).
void write_picture(const std::string& path, const std::vector<std::uint8_t>& px);

}  // namespace e2e
