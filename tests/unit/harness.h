// Test support: a fresh program and platform for every test on a fresh headless
// backend in a fresh temporary folder, a builder of picture files, and screen checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "support/exit.h"
#include "support/files.h"
#include "support/image.h"

namespace test {

using ProgramEnded = support::ProgramEnded;
// The painter of the tests' pictures and expected screens (a white 320 x 200
// page unless told otherwise).
using Canvas = support::Image;

// One picture file: a header and run bytes, any field of it as a test wants it.
struct PictureFile {
    std::int32_t kunye = sdfformat::kOurTag;
    std::int32_t xlong = 320, ylong = 200;
    std::int32_t databas = 102;
    std::uint8_t anarenk[48] = {};
    std::vector<std::uint8_t> data;          // run bytes, written at databas
    std::vector<std::uint8_t> between;       // bytes between the header and databas
    std::size_t header_bytes = 102;          // a shorter header is cut here

    // Run bytes for these pixels (runs of at most 15, crossing row ends).
    static std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& pixels);
    // A picture whose pixels are given row by row (width xlong).
    static PictureFile of_pixels(const std::vector<std::uint8_t>& pixels, int width = 320);
    static PictureFile of_image(const support::Image& image) { return of_pixels(image.px, image.width); }
    void write(const std::string& path) const;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::HeadlessBackend& screen() { return *backend_; }
    const std::string& folder() const { return folder_.path(); }
    std::string path(const std::string& name) const { return folder_.file(name); }

    // Graphics mode on the headless backend, as the program starts it.
    void start_graphics();
    // Runs `body`; returns the exit code it ended with, or -1 when it returned.
    // A script that runs dry fails the test.
    int run(const std::function<void()>& body);
    // Runs the whole program; returns its exit code.
    int run_program();

    // The standard test page as default.sdf: the canvas the tests colour.
    static Canvas test_page();
    void install_default(const Canvas& page);

private:
    std::unique_ptr<platform::HeadlessBackend> backend_;
    support::TempDir folder_;
    std::string previous_dir_;
    // The program's exit ends the test's run, not the test process.
    support::CatchExit catch_exit_;
};

unsigned pixel(int x, int y);
// Counts the pixels of the rectangle (inclusive) that do not have colour c.
int count_not(int x0, int y0, int x1, int y1, unsigned c);
// The screen rectangle of this size with its top left at (x0, y0), read back.
support::Image screen_part(int x0, int y0, int width, int height);

// Compares the screen rectangle with the expected colours; on a mismatch writes
// the screen's and the expected image (PPM) under the tests' output folder,
// named after the test and `name`.
::testing::AssertionResult screen_matches(const std::string& name, int x0, int y0,
                                          const std::vector<std::uint8_t>& expected, int width,
                                          int height);
// The same for an expected image, placed with its top left at (x0, y0).
::testing::AssertionResult screen_matches(const std::string& name, const support::Image& expected, int x0 = 0,
                                          int y0 = 0);

}  // namespace test
