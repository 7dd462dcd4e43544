// Test support: fresh state per test, the picture file builder, screen checks.
#include "harness.h"

#include <unistd.h>

#include <algorithm>

#include "program/GLOBALS.h"
#include "program/PEMBOL.h"
#include "format/picture.h"
#include "dos/graphics.h"
#include "dos/reset.h"
#include "book/features.h"

namespace test {

std::vector<std::uint8_t> PictureFile::encode(const std::vector<std::uint8_t>& pixels) {
    return sdfformat::encode_runs(pixels);
}

PictureFile PictureFile::of_pixels(const std::vector<std::uint8_t>& pixels, int width) {
    PictureFile f;
    f.xlong = width;
    // Whole rows only: 64000 pixels at width 320 give 200. A leftover part of a row is not counted
    // here but is still encoded into the data, and a width of 0 would divide by zero.
    f.ylong = static_cast<std::int32_t>(pixels.size() / width);
    f.data = encode(pixels);
    return f;
}

void PictureFile::write(const std::string& file) const {
    sdfformat::Header h = sdfformat::plain_header("fixture");
    h.kunye = kunye;
    h.xlong = xlong;
    h.ylong = ylong;
    // Stored as given, not worked out from the bytes in between, so a test that adds such bytes
    // must set this offset to match.
    h.databas = databas;
    std::copy(std::begin(anarenk), std::end(anarenk), h.anarenk.begin());
    const auto header = h.to_bytes();
    // A header_bytes below the full header size gives a file that ends inside the header, with no
    // run bytes after it. A larger value is capped at the real size and adds no padding.
    std::vector<std::uint8_t> bytes(header.begin(), header.begin() + std::min(header_bytes, header.size()));
    if (header_bytes >= header.size()) {
        bytes.insert(bytes.end(), between.begin(), between.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    support::write_bytes(file, bytes);
}

void ProgramTest::SetUp() {
    book::attach_features();
    pembol_reset();
    platform::reset_all();
    backend_ = std::make_unique<platform::HeadlessBackend>();
    platform::set_backend(backend_.get());
    char buf[4096];
    previous_dir_ = getcwd(buf, sizeof buf) ? buf : ".";
    // Last, because a failed ASSERT leaves the function at once. From here on relative file names
    // resolve inside the temporary folder.
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
}

void ProgramTest::TearDown() {
    platform::reset_all();
    // Detached here because the fixture's destructor, which runs after TearDown, frees the
    // backend.
    platform::set_backend(nullptr);
    if (chdir(previous_dir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_dir_;
}

void ProgramTest::start_graphics() {
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
}

int ProgramTest::run(const std::function<void()>& body) {
    try {
        return support::exit_code_of(body).value_or(-1);
    } catch (const platform::ScriptRanDry& dry) {
        // A dry script is recorded as a failure and gives -2, which keeps it apart from the -1 of
        // a body that returned.
        ADD_FAILURE() << dry.what();
        return -2;
    }
}

int ProgramTest::run_program() {
    int code = -1;
    int ended = run([&] { code = pembol_main(); });
    // -1 means pembol_main returned, so its own return value counts. Otherwise the exit code, or
    // the -2 of a dry script, is passed on.
    return ended == -1 ? code : ended;
}

Canvas ProgramTest::test_page() {
    // A white page with a black frame, split into a left and a right room by a
    // wall, and a closed box in the right room.
    Canvas c = support::page();
    c.outline(0, 0, 319, 199, BLACK, 2);
    // The wall runs the full height, so a fill in one room cannot reach the other.
    c.fill(159, 0, 160, 199, BLACK);
    c.outline(200, 50, 280, 150, BLACK, 2);
    return c;
}

void ProgramTest::install_default(const Canvas& page) { PictureFile::of_image(page).write(path("default.sdf")); }

unsigned pixel(int x, int y) { return getpixel(x, y); }

// Both corners count, so 0, 0, 639, 479 covers all 640 x 480 pixels.
int count_not(int x0, int y0, int x1, int y1, unsigned c) {
    int n = 0;
    for (int yy = y0; yy <= y1; ++yy)
        for (int xx = x0; xx <= x1; ++xx)
            if (getpixel(xx, yy) != c) ++n;
    return n;
}

support::Image screen_part(int x0, int y0, int width, int height) {
    support::Image part(width, height, BLACK);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx) part.at(xx, yy) = static_cast<std::uint8_t>(getpixel(x0 + xx, y0 + yy));
    return part;
}

::testing::AssertionResult screen_matches(const std::string& name, const support::Image& expected, int x0, int y0) {
    // The expected image sets the size of the area compared.
    return support::same_image(screen_part(x0, y0, expected.width, expected.height), expected, TEST_OUTPUT_DIR,
                               support::test_name() + "-" + name);
}

::testing::AssertionResult screen_matches(const std::string& name, int x0, int y0,
                                          const std::vector<std::uint8_t>& expected, int width,
                                          int height) {
    support::Image want(width, height, BLACK);
    // Replaces the black pixels whole, so the caller must pass width x height values, row by row.
    want.px = expected;
    return screen_matches(name, want, x0, y0);
}

}  // namespace test
