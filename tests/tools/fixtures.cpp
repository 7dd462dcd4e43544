// Fixtures for the picture tool's tests: PNG images and pages written by the
// tests themselves.
#include "fixtures.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "picture_format.h"

namespace fixtures {

namespace {

void write_simplified(const std::string& path, int width, int height, png_uint_32 format, const void* data) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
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
        const psdf::Rgb& p = psdf::kPalette[c & 15];
        rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
    write_simplified(path, width, height, PNG_FORMAT_RGB, rgb.data());
}

std::vector<std::uint8_t> read_indexed_png(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return {};
    }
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
        const psdf::Rgb c{rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]};
        const auto it = std::find(psdf::kPalette.begin(), psdf::kPalette.end(), c);
        if (it == psdf::kPalette.end()) {
            ADD_FAILURE() << path << ": pixel " << k << " is not a display colour";
            return {};
        }
        indexes[k] = static_cast<std::uint8_t>(it - psdf::kPalette.begin());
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

}  // namespace fixtures
