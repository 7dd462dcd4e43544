// Test support: a fresh program and platform for every test on a fresh headless
// backend in a fresh temporary folder, a builder of picture files, and screen checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace test {

// A program that ended through its exit path; the code it ended with.
struct ProgramEnded {
    int code;
};

// One picture file: a header and run bytes.
struct PictureFile {
    std::int32_t kunye = 0x46445350;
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
    void write(const std::string& path) const;
};

// A 320 x 200 picture painter for fixtures.
struct Canvas {
    int width = 320, height = 200;
    std::vector<std::uint8_t> px = std::vector<std::uint8_t>(320 * 200, 15);
    void fill_rect(int x0, int y0, int x1, int y1, std::uint8_t c);  // inclusive
    void frame_rect(int x0, int y0, int x1, int y1, std::uint8_t c, int thickness = 1);
    std::uint8_t at(int x, int y) const { return px[y * width + x]; }
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::HeadlessBackend& screen() { return *backend_; }
    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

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
    std::string folder_;
    std::string previous_dir_;
};

unsigned pixel(int x, int y);
// Counts the pixels of the rectangle (inclusive) that do not have colour c.
int count_not(int x0, int y0, int x1, int y1, unsigned c);

// Compares the screen rectangle with the expected colours; on a mismatch writes
// the actual and expected images (PPM) under the tests' output folder.
::testing::AssertionResult screen_matches(const std::string& name, int x0, int y0,
                                          const std::vector<std::uint8_t>& expected, int width,
                                          int height);

}  // namespace test
