// The end-to-end tests' fixture: a server, pembol in it, and the checks of
// what its window shows.
#include "session.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace e2e {

// Starts the server, pembol and openbox for a test and checks what the window shows. Order
// matters: start_server makes x_, which start_pembol and start_openbox dereference, and the window
// checks need pembol_. The ASSERT_ macros return only from the helper they stand in, so a test
// goes on after a failed start unless it looks for that.
void WindowSession::start_server(int width, int height) {
    x_ = std::make_unique<XServer>(width, height);
    ASSERT_TRUE(x_->ok()) << "Xvfb could not be started (bash scripts/deps.sh installs it)";
}

void WindowSession::start_pembol(const std::string& folder) {
    pembol_ = std::make_unique<Pembol>(*x_, folder);
    ASSERT_NE(pembol_->find_window(), 0u) << "no window came; output: " << pembol_->output();
}

::testing::AssertionResult WindowSession::shows(const Screen& want, Clock::duration limit) {
    Screen got;
    std::string problem;
    if (pembol_->wait_for_screen(want, got, problem, limit)) return ::testing::AssertionSuccess();
    const ::testing::AssertionResult saved = support::same_image(got, want, E2E_OUTPUT_DIR, test_name());
    // The last capture may have failed outright; then its reason is the news.
    if (saved) return ::testing::AssertionFailure() << problem;
    return ::testing::AssertionFailure() << problem << "; " << saved.message();
}

::testing::AssertionResult WindowSession::click(const std::vector<std::pair<int, int>>& points) {
    if (pembol_->click(points)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xdotool failed";
}

bool WindowSession::title_has(const std::string& text, Clock::duration limit) {
    const auto end = Clock::now() + limit;
    do {
        if (pembol_->info().title.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < end);
    return false;
}

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder)) files.push_back(e.path().string());
    // Directory iteration has no defined order; the sort makes results comparable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

void WindowSession::start_openbox(const std::string& home) {
    Child::Options o = x_->client_options();
    o.env["HOME"] = home;
    // An inherited XDG_CONFIG_HOME would take precedence over .config under HOME, and openbox
    // would then read settings from outside `home`.
    o.env["XDG_CONFIG_HOME"] = std::nullopt;
    wm_ = Child({"openbox", "--sm-disable"}, o);
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
        // A running window manager sets this root property. xprop can exit with 0 when it is
        // absent, so the output is searched too.
        CommandResult r = run_command({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, x_->client_options());
        if (r.code == 0 && r.out.find("window id") != std::string::npos) return;
        std::this_thread::sleep_for(100ms);
    }
    FAIL() << "openbox did not start";
}

std::pair<int, int> WindowSession::settled_size() {
    // No real window has this size, so two readings 100 ms apart must agree first. After 40
    // readings the last one is returned, settled or not.
    std::pair<int, int> last{-1, -1};
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(100ms);
        const WindowInfo w = pembol_->info();
        if (std::make_pair(w.width, w.height) == last) return last;
        last = {w.width, w.height};
    }
    return last;
}

}  // namespace e2e
