// The end-to-end tests' fixture: a server, pembol in it, and the checks of
// what its window shows.
#include "session.h"

namespace e2e {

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

}  // namespace e2e
