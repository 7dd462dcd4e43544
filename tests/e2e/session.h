// End-to-end test support: child processes that never outlive the test, a
// private X server (Xvfb), the real pembol binary running in it, input through
// xdotool, and the window read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef unsigned long XID;

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 480;

// A child process. It is killed when the test process dies, and when this
// object goes away while it still runs.
class Child {
public:
    struct Options {
        std::string cwd;                                        // empty: the test's own
        std::map<std::string, std::optional<std::string>> env;  // set, or unset with nullopt
        std::string out_file, err_file;                         // empty: /dev/null
        int pass_fd = -1;                                       // an fd the child keeps open
    };
    Child() = default;
    Child(const std::vector<std::string>& argv, const Options& options);
    Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    ~Child() { kill_now(); }

    pid_t pid() const { return pid_; }
    bool running();
    // Waits at most `limit` for the end: the exit code, or minus the signal
    // that ended it; nothing when it still runs.
    std::optional<int> wait(Clock::duration limit);
    void signal(int sig);
    void kill_now();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end (killed after `limit`); its exit code and standard output.
struct CommandResult {
    int code = -1;  // -1000 when it had to be killed
    std::string out;
};
CommandResult run_command(const std::vector<std::string>& argv, const Child::Options& options,
                          Clock::duration limit = 10s);

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string read_file(const std::string& path);

// A screen as read back from the window: one colour index per screen pixel.
struct Screen {
    std::vector<std::uint8_t> px = std::vector<std::uint8_t>(kWidth * kHeight, 0);
    std::uint8_t at(int x, int y) const { return px[y * kWidth + x]; }
    std::uint8_t& at(int x, int y) { return px[y * kWidth + x]; }
};

// Where the screen lies in a window of the given size: the largest whole
// scale that fits, centred.
struct Placement {
    int left, top, scale;
};
Placement placement_for(int window_width, int window_height);

// The standard EGA/VGA palette, as 0xRRGGBB.
extern const std::uint32_t kEgaPalette[16];

// A private X server on a free display number, for the lifetime of the object.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    bool ok() const { return display_ != nullptr; }
    const std::string& name() const { return name_; }  // ":N"
    Display* display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Child::Options client_options() const;  // DISPLAY set for a client

    // Maps a white window over the whole screen for a while, then removes it.
    void cover_screen(Clock::duration how_long) const;

    // Runs xdotool with these arguments; its exit code and output.
    CommandResult xdotool(const std::vector<std::string>& args) const;

private:
    TempFolder folder_;
    Child server_;
    Display* display_ = nullptr;
    std::string name_;
    int width_, height_;
};

// What a window looks like on the X server.
struct WindowInfo {
    int width = 0, height = 0;
    bool viewable = false;
    std::string wm_class, wm_class_name, title;
};

// The real pembol binary running in the server, in a folder of its own.
class Pembol {
public:
    // Starts pembol (the one built here, or another binary) with `folder` as
    // its current directory.
    Pembol(const XServer& x, const std::string& folder,
           const std::map<std::string, std::optional<std::string>>& env = {},
           const std::string& binary = PEMBOL_BINARY, const std::vector<std::string>& args = {});

    Child& process() { return child_; }
    const std::string& stdout_file() const { return out_; }
    std::string output() const { return read_file(out_); }
    std::string errors() const { return read_file(out_ + ".err"); }

    // Finds the window (by the process id, with xdotool) and waits until it
    // is viewable. 0 when none came.
    XID find_window(Clock::duration limit = 20s);
    XID window() const { return window_; }
    WindowInfo info() const;

    // Reads the window back into screen pixels. Fails (with the reason in
    // `problem`) unless every screen pixel is one uniform block in one of the
    // sixteen palette colours and everything around the screen is black.
    bool capture(Screen& screen, std::string& problem) const;
    // Captures until `wanted` matches (or the time is up); the last capture.
    bool wait_for_screen(const Screen& wanted, Screen& last, std::string& problem, Clock::duration limit = 10s) const;

    // Window position of the middle of a screen pixel.
    std::pair<int, int> window_point(int x, int y) const;
    // One quick click with the left button at each screen point, in one go.
    bool click(const std::vector<std::pair<int, int>>& points) const;
    // Presses and releases one key (an xdotool key name) in the focused window.
    bool key(const std::string& name) const;
    // Asks the window to close, as a window manager does (WM_DELETE_WINDOW).
    void close_window() const;
    // Gives the window the keyboard focus, or takes it away from every window.
    void focus(bool on) const;
    // Where the pointer is, in window coordinates.
    std::pair<int, int> pointer() const;
    // Resizes the window (there is no window manager to refuse).
    void resize(int width, int height) const;

private:
    const XServer& x_;
    TempFolder logs_;
    std::string out_;
    Child child_;
    XID window_ = 0;
};

// Saves a screen as a PPM image, for looking at a failure.
void save_ppm(const Screen& screen, const std::string& path);
// How two screens differ: empty when they are the same.
std::string difference(const Screen& got, const Screen& want);

// ---------------------------------------------------------------- pictures

constexpr int kPicW = 320, kPicH = 200;
constexpr std::uint8_t kBlack = 0, kGreen = 2, kYellow = 14, kWhite = 15;

// Writes a 320 x 200 picture file: the 102-byte header, then one run byte per
// run of at most fifteen pixels (length in the high nibble, colour in the low one).
void write_picture(const std::string& path, const std::vector<std::uint8_t>& px);

// ---------------------------------------------------------------- expected screens

// A one-pixel rectangle outline.
void outline(Screen& s, int l, int t, int r, int b, std::uint8_t c);
// A black-outlined box filled inside.
void box(Screen& s, int l, int t, int r, int b, std::uint8_t inside);
// A text in the 8 x 8 font with its top left at (x, y).
void text(Screen& s, int x, int y, const char* t, std::uint8_t c);

// The colouring screen right after a picture is opened: the picture at double
// size over rows 0 to 399, black lines over row 0, row 399 and column 0, row
// 400 black, and the colour bar.
Screen colouring_screen(const std::vector<std::uint8_t>& pic);
// A flood fill as the program does it: every pixel reachable from the seed
// through its four neighbours that is not black.
void fill(Screen& s, std::pair<int, int> seed, std::uint8_t c);
// The current-colour box showing a picked colour.
void picked(Screen& s, std::uint8_t c);
// The middle of the swatch of colour c (1 to 15).
std::pair<int, int> swatch(int c);

// The colouring screen's buttons, and the chooser's return button.
constexpr std::pair<int, int> kSil{460, 420}, kChoose{530, 430}, kCik{600, 420}, kChooserReturn{345, 425};

// ---------------------------------------------------------------- fixture

// The running test's name, fit for a file name.
std::string test_name();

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

    TempFolder folder_;
    std::unique_ptr<XServer> x_;
    std::unique_ptr<Pembol> pembol_;
};

}  // namespace e2e
