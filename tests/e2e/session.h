// End-to-end test support, in one header for the tests: child processes that
// never outlive the test, a private X server (Xvfb), the real pembol binary
// running in it, input through xdotool, the window read back pixel by pixel,
// picture files, the screens the tests expect, and the fixture that holds it
// all for one test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expected_screens.h"
#include "pictures.h"
#include "processes.h"
#include "support/image.h"
#include "window.h"
#include "x_server.h"

namespace e2e {

// The running test's name, fit for a file name.
using support::test_name;

// A test with its own X server and pembol in it, and a folder for pembol.
class WindowSession : public ::testing::Test {
protected:
    void start_server(int width = 1280, int height = 1024);
    // Starts pembol in a folder and waits for its window.
    void start_pembol(const std::string& folder);
    // Waits until the window shows `want`; on failure saves both screens.
    ::testing::AssertionResult shows(const Screen& want, Clock::duration limit = 10s);
    ::testing::AssertionResult click(const std::vector<std::pair<int, int>>& points);
    std::optional<int> exit_code(Clock::duration limit = 10s) { return pembol_->process().wait(limit); }
    // Waits for the window title to contain `text`.
    bool title_has(const std::string& text, Clock::duration limit = 5s);
    // Starts openbox in the server (with `home` as its home) and waits until
    // it manages windows.
    void start_openbox(const std::string& home);
    // The window's size once it stops changing (as a window manager left it).
    std::pair<int, int> settled_size();

    TempFolder folder_;
    std::unique_ptr<XServer> x_;
    std::unique_ptr<Pembol> pembol_;
    Child wm_;
};

// The paths of the entries of a folder, sorted (none when it is not there).
std::vector<std::string> files_in(const std::string& folder);

}  // namespace e2e
