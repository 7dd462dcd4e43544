// Test support: fresh state per test, the picture file builder, screen checks.
#include "platform/reset.h"
#include "format/palette.h"
#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>

#include "GLOBALS.h"
#include "PEMBOL.h"
#include "graphics/graphics.h"
#include "platform/dosexit.h"

namespace test {

namespace {

[[noreturn]] void end_by_throwing(int code) { throw ProgramEnded{code}; }

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k));
}

void write_ppm(const std::string& file, const std::vector<std::uint8_t>& idx, int w, int h) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (std::uint8_t c : idx) {
        const platform::Rgb& rgb = sdfformat::kPalette[c & 15];
        out.put(static_cast<char>(rgb.r)).put(static_cast<char>(rgb.g)).put(static_cast<char>(rgb.b));
    }
}

}  // namespace

std::vector<std::uint8_t> PictureFile::encode(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> runs;
    std::size_t n = 0;
    while (n < pixels.size()) {
        std::size_t len = 1;
        while (n + len < pixels.size() && len < 15 && pixels[n + len] == pixels[n]) ++len;
        runs.push_back(static_cast<std::uint8_t>(len << 4 | (pixels[n] & 15)));
        n += len;
    }
    return runs;
}

PictureFile PictureFile::of_pixels(const std::vector<std::uint8_t>& pixels, int width) {
    PictureFile f;
    f.xlong = width;
    f.ylong = static_cast<std::int32_t>(pixels.size() / width);
    f.data = encode(pixels);
    return f;
}

void PictureFile::write(const std::string& file) const {
    std::vector<std::uint8_t> header(102, 0);
    put32(header, 0, kunye);
    std::memcpy(&header[4], "pembol tests", 12);
    header[19] = 1;
    header[20] = 1;
    put32(header, 21, xlong);
    put32(header, 25, ylong);
    header[29] = 4;
    put32(header, 30, databas);
    std::memcpy(&header[34], "fixture", 7);
    std::memcpy(&header[54], anarenk, 48);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(std::min<std::size_t>(header_bytes, 102)));
    if (header_bytes < 102) return;
    out.write(reinterpret_cast<const char*>(between.data()), static_cast<std::streamsize>(between.size()));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void Canvas::fill_rect(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx)
            if (xx >= 0 && yy >= 0 && xx < width && yy < height) px[yy * width + xx] = c;
}

void Canvas::frame_rect(int x0, int y0, int x1, int y1, std::uint8_t c, int t) {
    fill_rect(x0, y0, x1, y0 + t - 1, c);
    fill_rect(x0, y1 - t + 1, x1, y1, c);
    fill_rect(x0, y0, x0 + t - 1, y1, c);
    fill_rect(x1 - t + 1, y0, x1, y1, c);
}

void ProgramTest::SetUp() {
    pembol_reset();
    platform::reset_all();
    backend_ = std::make_unique<platform::HeadlessBackend>();
    platform::set_backend(backend_.get());
    set_exit_handler(end_by_throwing);
    char buf[4096];
    previous_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    char tmpl[] = "/tmp/pembol-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder_ = tmpl;
    ASSERT_EQ(chdir(folder_.c_str()), 0);
}

void ProgramTest::TearDown() {
    platform::reset_all();
    platform::set_backend(nullptr);
    set_exit_handler(nullptr);
    if (chdir(previous_dir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_dir_;
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void ProgramTest::start_graphics() {
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
}

int ProgramTest::run(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.code;
    } catch (const platform::ScriptRanDry& dry) {
        ADD_FAILURE() << dry.what();
        return -2;
    }
    return -1;
}

int ProgramTest::run_program() {
    int code = -1;
    int ended = run([&] { code = pembol_main(); });
    return ended == -1 ? code : ended;
}

Canvas ProgramTest::test_page() {
    // A white page with a black frame, split into a left and a right room by a
    // wall, and a closed box in the right room.
    Canvas c;
    c.frame_rect(0, 0, 319, 199, 0, 2);
    c.fill_rect(159, 0, 160, 199, 0);
    c.frame_rect(200, 50, 280, 150, 0, 2);
    return c;
}

void ProgramTest::install_default(const Canvas& page) {
    PictureFile::of_pixels(page.px).write(path("default.sdf"));
}

unsigned pixel(int x, int y) { return getpixel(x, y); }

int count_not(int x0, int y0, int x1, int y1, unsigned c) {
    int n = 0;
    for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx)
            if (getpixel(xx, yy) != c) ++n;
    return n;
}

::testing::AssertionResult screen_matches(const std::string& name, int x0, int y0,
                                          const std::vector<std::uint8_t>& expected, int width,
                                          int height) {
    std::vector<std::uint8_t> actual(static_cast<std::size_t>(width) * height);
    int wrong = 0, first_x = -1, first_y = -1;
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) {
            actual[yy * width + xx] = static_cast<std::uint8_t>(getpixel(x0 + xx, y0 + yy));
            if (actual[yy * width + xx] != expected[yy * width + xx]) {
                if (wrong++ == 0) { first_x = x0 + xx; first_y = y0 + yy; }
            }
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    std::filesystem::create_directories(TEST_OUTPUT_DIR);
    std::string base = std::string(TEST_OUTPUT_DIR) + "/" + name;
    write_ppm(base + "-actual.ppm", actual, width, height);
    write_ppm(base + "-expected.ppm", expected, width, height);
    return ::testing::AssertionFailure() << wrong << " pixels differ, first at (" << first_x << ", " << first_y
                                         << "); images in " << base << "-{actual,expected}.ppm";
}

}  // namespace test
