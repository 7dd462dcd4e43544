// The private X server: started with -displayfd so that it picks a free
// display itself, and opened for the tests' own requests.
#include "x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace e2e {

namespace {

// Xlib's default handler ends the process on an error, so one request for a window that has just
// gone would stop the whole test run.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Each early return leaves display_ null, which ok() reports as false.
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
    // With this copy closed the server holds the write end, so read() gives 0 if the server exits
    // instead of waiting on.
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
        pollfd p{fds[0], POLLIN, 0};
        // The short timeout lets the loop look at the deadline and at whether the server still
        // runs.
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
            // The number may arrive in pieces; the newline marks its end, so that "12" is not
            // taken as 1.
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
    // The connection is closed while the server is still there to take it.
    if (display_ != nullptr) XCloseDisplay(display_);
    server_.signal(SIGTERM);
    if (!server_.wait(5s)) server_.kill_now();
}

Child::Options XServer::client_options() const {
    Child::Options o;
    o.env["DISPLAY"] = name_;
    // Without these two a client could follow the tester's own session to a Wayland display or
    // another SDL driver.
    o.env["WAYLAND_DISPLAY"] = std::nullopt;
    o.env["SDL_VIDEODRIVER"] = std::nullopt;
    return o;
}

void XServer::cover_screen(Clock::duration how_long) const {
    Display* d = display_;
    XSetWindowAttributes a{};
    // Keeps a window manager from placing or framing the cover.
    a.override_redirect = True;
    a.background_pixel = WhitePixel(d, DefaultScreen(d));
    Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width_),
                                 static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, cover);
    // Sends the buffered requests and waits until the server has handled them; otherwise the cover
    // might not be up during the sleep.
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

}  // namespace e2e
