// The page-maker on a phone's photo: a 4032 x 3024 JPEG of a drawing on a
// paper lying aslant on a wooden table, a soft shadow across the paper's
// corner, made into a page (--photo), against decoding the same JPEG with
// libjpeg in the same run: the least any page from that file costs.
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "images/image_input.h"
#include "pagemaker/convert.h"
#include "table.h"

namespace {

constexpr int kPhotoWidth = 4032, kPhotoHeight = 3024;

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The photo, drawn: the paper turned a little, a house and a sun in pen.
std::vector<std::uint8_t> photo_rgb() {
    std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight);
    const double cx = kPhotoWidth / 2.0, cy = kPhotoHeight / 2.0, turn = 0.06;
    const double half_w = 1450, half_h = 1025;
    std::uint32_t seed = 1;
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            // The paper's own coordinates, 0 to 1000 across.
            const double dx = x - cx, dy = y - cy;
            const double u = (dx * std::cos(turn) + dy * std::sin(turn) + half_w) / (2 * half_w) * 1000;
            const double v = (-dx * std::sin(turn) + dy * std::cos(turn) + half_h) / (2 * half_w) * 1000;
            double r, g, b;
            if (u >= 0 && u < 1000 && v >= 0 && v < 707) {
                r = 240, g = 238, b = 230;
                double d = std::min({segment_distance(u, v, 150, 330, 450, 330), segment_distance(u, v, 450, 330, 450, 600),
                                     segment_distance(u, v, 450, 600, 150, 600), segment_distance(u, v, 150, 600, 150, 330),
                                     segment_distance(u, v, 130, 330, 300, 170), segment_distance(u, v, 300, 170, 470, 330)});
                d = std::min(d, std::fabs(std::hypot(u - 780, v - 200) - 80));
                if (d < 2.8) r = 35, g = 35, b = 60;
            } else {
                const double k = 0.8 + 0.15 * (std::sin((y + 40 * std::sin(x / 300.0)) / 14.0) * 0.5 + 0.5);
                r = 150 * k, g = 100 * k, b = 62 * k;
            }
            // A soft shadow across the paper's bottom right corner, and the lens's fall-off.
            const double s = std::hypot(x - cx - half_w, y - cy - half_h);
            double light = 1 - 0.4 / (1 + std::exp((s - 700) / 40));
            const double rx = dx / cx, ry = dy / cy;
            light *= 1 - 0.15 * (rx * rx + ry * ry);
            seed = seed * 1664525u + 1013904223u;
            const double n = static_cast<double>(seed >> 28) - 7.5;
            std::uint8_t* o = &rgb[3 * (static_cast<std::size_t>(y) * kPhotoWidth + x)];
            o[0] = static_cast<std::uint8_t>(std::clamp(r * light + n, 0.0, 255.0));
            o[1] = static_cast<std::uint8_t>(std::clamp(g * light + n, 0.0, 255.0));
            o[2] = static_cast<std::uint8_t>(std::clamp(b * light + n, 0.0, 255.0));
        }
    return rgb;
}

// The photo as a phone stores it, in a file of its own.
const std::string& photo_file() {
    static const std::string path = [] {
        char name[] = "/tmp/pembol-bench-photo-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) throw std::runtime_error("no temporary file for the photo");
        close(fd);
        const std::vector<std::uint8_t> rgb = photo_rgb();
        std::FILE* f = std::fopen(name, "wb");
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, f);
        cinfo.image_width = kPhotoWidth;
        cinfo.image_height = kPhotoHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 85, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(&rgb[3 * static_cast<std::size_t>(cinfo.next_scanline) * kPhotoWidth]);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(f);
        static struct Remove {
            std::string path;
            ~Remove() { std::remove(path.c_str()); }
        } remove{name};
        return std::string(name);
    }();
    return path;
}

psdf::ConvertOptions photo_options() {
    psdf::ConvertOptions o;
    o.photo = true;
    return o;
}

void decode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(psdf::read_image(photo_file()).rgba.data());
}

void make(benchmark::State& state) {
    const psdf::RgbaImage photo = psdf::read_image(photo_file());
    std::vector<std::string> warnings;
    for (auto _ : state) {
        warnings.clear();
        benchmark::DoNotOptimize(psdf::to_picture(photo, photo_options(), "photo.jpg", &warnings).data());
    }
    if (!warnings.empty()) state.SkipWithError(("the photo made a doubtful page: " + warnings.front()).c_str());
}

void file_to_page(benchmark::State& state) {
    for (auto _ : state) {
        const psdf::RgbaImage photo = psdf::read_image(photo_file());
        benchmark::DoNotOptimize(psdf::to_picture(photo, photo_options(), "photo.jpg").data());
    }
}

BENCHMARK(decode)->Name("makepage/photo12mp/decode")->Unit(benchmark::kMillisecond);
BENCHMARK(make)->Name("makepage/photo12mp/make")->Unit(benchmark::kMillisecond);
BENCHMARK(file_to_page)->Name("makepage/photo12mp/file")->Unit(benchmark::kMillisecond);

// libjpeg decodes a 12-megapixel photo in about 0.1 s here: within 0.5 s
// from file to page is about five of it.
const bool rows = bench::add_row("12-megapixel photo: making its page", "makepage/photo12mp/make",
                                 "makepage/photo12mp/decode", 4) &&
                  bench::add_row("12-megapixel photo: file to page", "makepage/photo12mp/file",
                                 "makepage/photo12mp/decode", 5);

}  // namespace
