// The test images' painter, their PPM writer and their comparison.
#include "support/image.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "format/font8x8.h"

namespace support {

// Paints images of colour indexes and compares them pixel by pixel. The drawing calls all end in
// Image::set, which is why they may reach past the edges. same_image asks difference for a verdict
// and calls write_ppm only on a mismatch, where the indexes become RGB through the palette. In
// fill, corners given in the wrong order paint nothing.
void Image::fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) set(x, y, c);
}

// Four bars grow inward from the corners and overlap where they meet: with t 2 and y0 10 the top
// bar covers rows 10 and 11. A t of 0 draws nothing.
void Image::outline(int x0, int y0, int x1, int y1, std::uint8_t c, int t) {
    fill(x0, y0, x1, y0 + t - 1, c);
    fill(x0, y1 - t + 1, x1, y1, c);
    fill(x0, y0, x0 + t - 1, y1, c);
    fill(x1 - t + 1, y0, x1, y1, c);
}

void Image::text(int x, int y, const std::string& t, std::uint8_t c) {
    sdfformat::for_each_ink_pixel(x, y, t.c_str(), [&](int px, int py) { set(px, py, c); });
}

void Image::paste(const Image& from, int left, int top, int scale) {
    // Walks the target pixels and divides back to the source, so at scale 3 the columns 0 to 2 all
    // read source column 0 and no gaps appear.
    for (int y = 0; y < from.height * scale; ++y)
        for (int x = 0; x < from.width * scale; ++x) set(left + x, top + y, from.at(x / scale, y / scale));
}

void write_ppm(const Image& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (std::uint8_t c : image.px) {
        // The mask keeps the lookup within 16 entries, so an index of 17 is written as colour 1.
        const sdfformat::Rgb& rgb = sdfformat::kPalette[c & 15];
        out.put(static_cast<char>(rgb.r)).put(static_cast<char>(rgb.g)).put(static_cast<char>(rgb.b));
    }
}

std::string difference(const Image& got, const Image& want) {
    // The sizes must agree first, because the loop reads both images at the same coordinates and
    // at() does not check them.
    if (got.width != want.width || got.height != want.height) {
        return "the image is " + std::to_string(got.width) + " x " + std::to_string(got.height) + " instead of " +
               std::to_string(want.width) + " x " + std::to_string(want.height);
    }
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.at(x, y) != want.at(x, y)) {
                // Only the first five differences, in row order, are spelled out; the count goes
                // on through the whole image.
                if (count < 5)
                    first << " (" << x << ", " << y << "): " << int(got.at(x, y)) << " instead of "
                          << int(want.at(x, y)) << ";";
                ++count;
            }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, among them" + first.str();
}

::testing::AssertionResult same_image(const Image& got, const Image& want, const std::string& folder,
                                      const std::string& name) {
    const std::string problem = difference(got, want);
    if (problem.empty()) return ::testing::AssertionSuccess();
    std::error_code ignored;
    // An error here is ignored, so the mismatch itself is still what the test reports.
    std::filesystem::create_directories(folder, ignored);
    const std::string base = folder + "/" + name;
    write_ppm(got, base + ".got.ppm");
    write_ppm(want, base + ".want.ppm");
    return ::testing::AssertionFailure() << problem << " (images in " << base << ".{got,want}.ppm)";
}

std::string test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return "outside-a-test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised names contain slashes, which would otherwise be taken as folders in a file
    // path.
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace support
