// End-to-end test support: child processes, the private X server, the pembol
// window and its screen read back pixel by pixel.
#include "format/font8x8.h"
#include "session.h"

// Before the X11 headers, whose macros (Expose) clash with its names.
#include "graphics/graphics.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

const std::uint32_t kEgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ---------------------------------------------------------------- processes

Child::Child(const std::vector<std::string>& argv, const Options& options) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string key = entry.substr(0, entry.find('='));
        if (options.env.count(key) == 0) env_strings.push_back(entry);
    }
    for (const auto& [key, value] : options.env)
        if (value) env_strings.push_back(key + "=" + *value);
    std::vector<char*> envp, args;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& s : argv_copy) args.push_back(s.data());
    args.push_back(nullptr);
    const char* out = options.out_file.empty() ? "/dev/null" : options.out_file.c_str();
    const char* err = options.err_file.empty() ? "/dev/null" : options.err_file.c_str();
    const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();
    const pid_t parent = getpid();

    pid_ = fork();
    if (pid_ == 0) {
        // Whatever happens to the test, this child does not outlive it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        setpgid(0, 0);
        int in = open("/dev/null", O_RDONLY);
        int o = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int r = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || r < 0) _exit(127);
        dup2(in, 0);
        dup2(o, 1);
        dup2(r, 2);
        if (options.pass_fd >= 0) fcntl(options.pass_fd, F_SETFD, 0);
        if (cwd != nullptr && chdir(cwd) != 0) _exit(127);
        execve(args[0], args.data(), envp.data());
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        kill_now();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

bool Child::running() { return pid_ > 0 && !wait(0s).has_value(); }

std::optional<int> Child::wait(Clock::duration limit) {
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    const auto end = Clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return status_;
        }
        if (got < 0) return std::nullopt;
        if (Clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

void Child::signal(int sig) {
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

void Child::kill_now() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = -SIGKILL;
    }
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pembol-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CommandResult run_command(const std::vector<std::string>& argv, const Child::Options& options,
                          Clock::duration limit) {
    TempFolder scratch;
    Child::Options o = options;
    o.out_file = scratch.file("out");
    Child child(argv, o);
    CommandResult result;
    if (auto code = child.wait(limit)) result.code = *code;
    else {
        child.kill_now();
        result.code = -1000;
    }
    result.out = read_file(o.out_file);
    return result;
}

// ---------------------------------------------------------------- X server

namespace {

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    Child::Options o;
    o.err_file = folder_.file("xvfb.log");
    o.pass_fd = fds[1];
    // -displayfd: the server picks a free display number and writes it there
    // once it takes clients.
    server_ = Child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                    o);
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        if (!server_.running()) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) return;
    name_ = ":" + number;
    XSetErrorHandler(ignore_x_errors);
    display_ = XOpenDisplay(name_.c_str());
}

XServer::~XServer() {
    if (display_ != nullptr) XCloseDisplay(display_);
    server_.signal(SIGTERM);
    if (!server_.wait(5s)) server_.kill_now();
}

Child::Options XServer::client_options() const {
    Child::Options o;
    o.env["DISPLAY"] = name_;
    o.env["WAYLAND_DISPLAY"] = std::nullopt;
    o.env["SDL_VIDEODRIVER"] = std::nullopt;
    return o;
}

void XServer::cover_screen(Clock::duration how_long) const {
    Display* d = display_;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = WhitePixel(d, DefaultScreen(d));
    Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width_),
                                 static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover);
    XSync(d, False);
    std::this_thread::sleep_for(how_long);
    XDestroyWindow(d, cover);
    XSync(d, False);
}

CommandResult XServer::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, client_options(), 10s);
}

// ---------------------------------------------------------------- pembol

Placement placement_for(int w, int h) {
    int k = std::max(1, std::min(w / kWidth, h / kHeight));
    return {(w - kWidth * k) / 2, (h - kHeight * k) / 2, k};
}

Pembol::Pembol(const XServer& x, const std::string& folder,
               const std::map<std::string, std::optional<std::string>>& env, const std::string& binary,
               const std::vector<std::string>& args)
    : x_(x), out_(logs_.file("stdout")) {
    Child::Options o = x.client_options();
    for (const auto& [k, v] : env) o.env[k] = v;
    o.cwd = folder;
    o.out_file = out_;
    o.err_file = out_ + ".err";
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    child_ = Child(argv, o);
}

XID Pembol::find_window(Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end && child_.running()) {
        CommandResult r = x_.xdotool({"search", "--pid", std::to_string(child_.pid())});
        std::istringstream lines(r.out);
        XID id = 0;
        if (r.code == 0 && (lines >> id) && id != 0) {
            window_ = id;
            if (info().viewable) return window_;
        }
        std::this_thread::sleep_for(50ms);
    }
    return window_ = 0;
}

WindowInfo Pembol::info() const {
    WindowInfo w;
    Display* d = x_.display();
    XWindowAttributes a;
    if (window_ == 0 || !XGetWindowAttributes(d, window_, &a)) return w;
    w.width = a.width;
    w.height = a.height;
    w.viewable = a.map_state == IsViewable;
    XClassHint hint{};
    if (XGetClassHint(d, window_, &hint)) {
        if (hint.res_name) w.wm_class_name = hint.res_name;
        if (hint.res_class) w.wm_class = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    if (XGetWindowProperty(d, window_, net_wm_name, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        w.title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return w;
}

bool Pembol::capture(Screen& screen, std::string& problem) const {
    WindowInfo w = info();
    if (!w.viewable) {
        problem = "the window is not viewable";
        return false;
    }
    Display* d = x_.display();
    XImage* image = XGetImage(d, window_, 0, 0, static_cast<unsigned>(w.width), static_cast<unsigned>(w.height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        problem = "the window could not be read";
        return false;
    }
    auto rgb = [&](int px, int py) {
        unsigned long v = XGetPixel(image, px, py);
        auto channel = [&](unsigned long mask) {
            if (mask == 0) return 0u;
            int shift = __builtin_ctzl(mask);
            unsigned long max = mask >> shift;
            return static_cast<unsigned>(((v & mask) >> shift) * 255 / max);
        };
        return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
    };
    const Placement p = placement_for(w.width, w.height);
    std::ostringstream why;
    bool ok = true;
    // Around the screen: black.
    for (int py = 0; py < w.height && ok; ++py)
        for (int px = 0; px < w.width; ++px) {
            bool inside = px >= p.left && px < p.left + kWidth * p.scale && py >= p.top &&
                          py < p.top + kHeight * p.scale;
            if (!inside && rgb(px, py) != 0) {
                why << "window pixel (" << px << ", " << py << ") around the screen is not black";
                ok = false;
                break;
            }
        }
    for (int y = 0; y < kHeight && ok; ++y)
        for (int x = 0; x < kWidth && ok; ++x) {
            const int bx = p.left + x * p.scale, by = p.top + y * p.scale;
            const unsigned c = rgb(bx, by);
            for (int j = 0; j < p.scale && ok; ++j)
                for (int i = 0; i < p.scale && ok; ++i)
                    if (rgb(bx + i, by + j) != c) {
                        why << "screen pixel (" << x << ", " << y << ") is not one uniform " << p.scale << "x"
                            << p.scale << " block";
                        ok = false;
                    }
            int index = -1;
            for (int k = 0; k < 16; ++k)
                if (kEgaPalette[k] == c) index = k;
            if (index < 0 && ok) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%06X", c);
                why << "screen pixel (" << x << ", " << y << ") has colour " << hex
                    << ", which is none of the palette";
                ok = false;
            }
            if (ok) screen.at(x, y) = static_cast<std::uint8_t>(index);
        }
    XDestroyImage(image);
    problem = why.str();
    return ok;
}

bool Pembol::wait_for_screen(const Screen& wanted, Screen& last, std::string& problem, Clock::duration limit) const {
    const auto end = Clock::now() + limit;
    for (;;) {
        if (capture(last, problem)) {
            problem = difference(last, wanted);
            if (problem.empty()) return true;
        }
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
}

std::pair<int, int> Pembol::window_point(int x, int y) const {
    WindowInfo w = info();
    Placement p = placement_for(w.width, w.height);
    return {p.left + x * p.scale + p.scale / 2, p.top + y * p.scale + p.scale / 2};
}

bool Pembol::click(const std::vector<std::pair<int, int>>& points) const {
    std::vector<std::string> args;
    for (auto [x, y] : points) {
        auto [wx, wy] = window_point(x, y);
        for (const char* a : {"mousemove", "--window"}) args.push_back(a);
        args.push_back(std::to_string(window_));
        args.push_back(std::to_string(wx));
        args.push_back(std::to_string(wy));
        args.push_back("click");
        args.push_back("1");
    }
    return x_.xdotool(args).code == 0;
}

bool Pembol::key(const std::string& name) const {
    focus(true);
    // Through the X test extension, like a real keyboard, into the focused window.
    return x_.xdotool({"key", name}).code == 0;
}

void Pembol::close_window() const {
    Display* d = x_.display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window_, False, NoEventMask, &e);
    XSync(d, False);
}

void Pembol::focus(bool on) const {
    Display* d = x_.display();
    XSetInputFocus(d, on ? window_ : None, RevertToNone, CurrentTime);
    XSync(d, False);
}

std::pair<int, int> Pembol::pointer() const {
    Display* d = x_.display();
    Window root, child;
    int rx = 0, ry = 0, wx = -1, wy = -1;
    unsigned mask = 0;
    XQueryPointer(d, window_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    return {wx, wy};
}

void Pembol::resize(int width, int height) const {
    Display* d = x_.display();
    XResizeWindow(d, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
}

// ---------------------------------------------------------------- screens

void save_ppm(const Screen& screen, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (std::uint8_t c : screen.px) {
        std::uint32_t v = kEgaPalette[c & 15];
        char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
        out.write(rgb, 3);
    }
}

std::string difference(const Screen& got, const Screen& want) {
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (got.at(x, y) != want.at(x, y)) {
                if (count < 5)
                    first << " (" << x << ", " << y << "): " << int(got.at(x, y)) << " instead of "
                          << int(want.at(x, y)) << ";";
                ++count;
            }
    if (count == 0) return "";
    return std::to_string(count) + " screen pixels differ, among them" + first.str();
}

// ---------------------------------------------------------------- pictures

void write_picture(const std::string& path, const std::vector<std::uint8_t>& px) {
    std::vector<std::uint8_t> bytes(102, 0);
    auto put32 = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 0x46445350);
    std::memcpy(&bytes[4], "pembol e2e", 10);
    put32(21, kPicW);
    put32(25, kPicH);
    bytes[29] = 4;
    put32(30, 102);
    for (std::size_t i = 0; i < px.size();) {
        std::size_t n = 1;
        while (i + n < px.size() && px[i + n] == px[i] && n < 15) ++n;
        bytes.push_back(static_cast<std::uint8_t>(n << 4 | px[i]));
        i += n;
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------- expected screens

void outline(Screen& s, int l, int t, int r, int b, std::uint8_t c) {
    for (int x = l; x <= r; ++x) s.at(x, t) = s.at(x, b) = c;
    for (int y = t; y <= b; ++y) s.at(l, y) = s.at(r, y) = c;
}

void box(Screen& s, int l, int t, int r, int b, std::uint8_t inside) {
    for (int y = t + 1; y < b; ++y)
        for (int x = l + 1; x < r; ++x) s.at(x, y) = inside;
    outline(s, l, t, r, b, kBlack);
}

void text(Screen& s, int x, int y, const char* t, std::uint8_t c) {
    for (; *t != '\0'; ++t, x += 8)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (sdfformat::font8x8[*t - sdfformat::kFontFirst][row] & (0x80 >> col)) s.at(x + col, y + row) = c;
}

Screen colouring_screen(const std::vector<std::uint8_t>& pic) {
    Screen s;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < kWidth; ++x) s.at(x, y) = pic[(y / 2) * kPicW + x / 2];
    for (int x = 0; x < kWidth; ++x) s.at(x, 0) = s.at(x, 399) = s.at(x, 400) = kBlack;
    for (int y = 0; y < 400; ++y) s.at(0, y) = kBlack;
    box(s, 0, 401, 639, 479, kGreen);
    box(s, 1, 410, 35, 470, kYellow);
    for (int k = 0; k < 15; ++k) box(s, 40 + 25 * k, 420, 65 + 25 * k, 470, static_cast<std::uint8_t>(k + 1));
    box(s, 430, 410, 495, 470, kYellow);
    box(s, 500, 410, 565, 470, kYellow);
    box(s, 570, 410, 635, 470, kYellow);
    text(s, 440, 440, "SIL", kBlack);
    text(s, 510, 440, "RESIM ", kBlack);
    text(s, 520, 450, "SEC", kBlack);
    text(s, 580, 440, "CIK", kBlack);
    return s;
}

void fill(Screen& s, std::pair<int, int> seed, std::uint8_t c) {
    std::vector<bool> seen(kWidth * kHeight, false);
    std::deque<std::pair<int, int>> todo{seed};
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || seen[y * kWidth + x] || s.at(x, y) == kBlack) continue;
        seen[y * kWidth + x] = true;
        s.at(x, y) = c;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
}

void picked(Screen& s, std::uint8_t c) { fill(s, {5, 415}, c); }

std::pair<int, int> swatch(int c) { return {40 + 25 * (c - 1) + 12, 445}; }

// ---------------------------------------------------------------- fixture

std::string test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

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
    std::filesystem::create_directories(E2E_OUTPUT_DIR);
    const std::string base = std::string(E2E_OUTPUT_DIR) + "/" + test_name();
    save_ppm(got, base + ".got.ppm");
    save_ppm(want, base + ".want.ppm");
    return ::testing::AssertionFailure() << problem << " (screens saved as " << base << ".{got,want}.ppm)";
}

::testing::AssertionResult WindowSession::click(const std::vector<std::pair<int, int>>& points) {
    if (pembol_->click(points)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xdotool failed";
}

}  // namespace e2e
