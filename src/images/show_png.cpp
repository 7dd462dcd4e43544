// The --show drawing written through libpng's simplified interface.
#include "images/show_png.h"

#include <png.h>

#include <string>

#include "pagemaker/errors.h"
#include "pagemaker/show.h"

namespace psdf {

void write_show_png(OutputFile& out, const std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kShowWidth;
    image.height = kShowHeight;
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 means rows packed without gaps, so `rgb` must hold 3 x kShowWidth x
    // kShowHeight bytes.
    const int ok = png_image_write_to_stdio(&image, out.stream(), 0, rgb.data(), 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    // The simplified interface reports failure by returning 0, not by jumping, so no setjmp is
    // needed here.
    if (!ok) throw file_error(out.path(), "cannot write PNG: " + message);
}

}  // namespace psdf
