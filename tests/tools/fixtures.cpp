// Fixtures for the picture tool's tests: PNG images and picture files written
// by the tests themselves.
#include "format/palette.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "picture_format.h"

namespace fixtures {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pembol-sdf-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Make everything removable again (tests take write permission away).
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + path);
}

void write_text(const std::string& path, const std::string& text) {
    write_bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void Page::fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Page::outline(int x0, int y0, int x1, int y1, std::uint8_t c, int t) {
    fill(x0, y0, x1, y0 + t - 1, c);
    fill(x0, y1 - t + 1, x1, y1, c);
    fill(x0, y0, x0 + t - 1, y1, c);
    fill(x1 - t + 1, y0, x1, y1, c);
}

Page good_page() {
    Page p;
    p.outline(100, 60, 220, 170, 0);  // wall
    p.outline(140, 110, 170, 170, 0);  // door, standing on the wall's bottom line
    p.outline(180, 80, 205, 100, 0);   // window
    return p;
}

Page leaking_page() {
    Page p;
    p.outline(100, 60, 220, 170, 0);
    p.fill(219, 120, 220, 120, 15);  // a 1-pixel gap through the right wall
    return p;
}

}  // namespace fixtures
