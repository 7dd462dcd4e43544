// Odd picture files, generated: early ends, zero-length runs, huge and negative
// row lengths, data starts past the end or negative, short headers. Shared by
// the decoder's tests, its benchmark and the fuzz targets' seeds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace odd {

struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// A 102-byte header with this row length and data start, then the run bytes;
// the whole file is cut after `cut` bytes when cut is not negative.
std::vector<std::uint8_t> picture(std::int32_t xlong, std::int32_t databas,
                                  const std::vector<std::uint8_t>& data, long cut = -1);

// Files that the page algorithm, walked byte by byte from the data start for
// every page, still draws within seconds at the program's rectangles.
std::vector<File> quick_files();

// Files that freeze that algorithm for minutes or hours: the data end early so
// that the read buffer is walked round and round for few pixels, and the row
// length is large, so that one drawing asks for some two hundred pages.
std::vector<File> slow_files();

}  // namespace odd
