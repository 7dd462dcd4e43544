// Decoding a picture file with the program's own decoder and renderer, so the
// tool shows exactly what the colouring book shows.
#include "program_decoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "pagemaker/errors.h"
#include "pagemaker/picture_format.h"
#include "dos/graphics.h"
#include "dos/reset.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"

namespace psdf {

namespace {

// While it lives the program's exit path unwinds back to us instead of ending
// the process; at its end the picture stream is closed and the program forgets it.
struct ProgramSession {
    ProgramSession() {
        platform::reset_all();
        pembol_reset();
    }
    ~ProgramSession() {
        dos_fcloseall();
        pembol_reset();
    }
    platform::CatchExit catching;
};

}  // namespace

std::vector<std::uint8_t> decode_with_program(const std::string& path, int scale) {
    // The program ends itself when a picture does not open; find out first.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        throw file_error(path, std::string("cannot open: ") + std::strerror(errno));
    }

    const int width = kWidth * scale, height = kHeight * scale;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    ProgramSession session;
    try {
        dosyaac(path.c_str());
        // Actual size (ratio 4) or doubled (ratio 8), at the top left of the frame.
        parcaciz(0, 0, kWidth, kHeight, 0, 0, scale == 2 ? 8 : 4);
    } catch (const platform::ProgramEnded& e) {
        throw file_error(path, "the program could not show it (it ended with code " + std::to_string(e.code) + ")");
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(getpixel(x, y) & 15);
    return pixels;
}

}  // namespace psdf
