// The window probe of bench/window: starts a program in the X server of
// $DISPLAY and measures it as a user meets it. It prints one line of
// "name value" pairs:
//   first_frame_ms  from the start until the screen shows the program's first frame
//   rss_kib, hwm_kib, threads   from /proc at 5 s
//   idle_cpu_ms, idle_wakeups   processor time and voluntary context switches
//                               (all threads) over the next 20 idle seconds
//   click_ms        median of 20 clicks: from the XTest press to the first
//                   grab (one pixel, about every millisecond) that shows the fill
//   rss_after_kib, hwm_after_kib   after 100 fills more (pembol: a full
//                   history of take-backs)
//   term_ms, exit   how long SIGTERM takes to end it, and its exit status
//
//   window_probe pembol|trivial PROGRAM [FOLDER]
//
// "pembol" clicks a swatch, then the page's background, and watches the
// background take the swatch's colour; "trivial" clicks the window, which
// changes colour on each click.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Colour {
    unsigned rgb;  // 0xRRGGBB
};
constexpr Colour kGreen{0x00AA00}, kRed{0xAA0000}, kBlue{0x0000AA};

Display* g_display = nullptr;

// The program's top-level window: mapped, at least 640 x 480; its top left.
std::optional<std::pair<int, int>> find_window() {
    Window root = DefaultRootWindow(g_display), parent, *children = nullptr;
    unsigned count = 0;
    std::optional<std::pair<int, int>> found;
    if (!XQueryTree(g_display, root, &root, &parent, &children, &count)) return found;
    for (unsigned n = 0; n < count; ++n) {
        XWindowAttributes a;
        if (XGetWindowAttributes(g_display, children[n], &a) && a.map_state == IsViewable && a.width >= 640 &&
            a.height >= 480)
            found = std::make_pair(a.x, a.y);
    }
    if (children) XFree(children);
    return found;
}

unsigned grab(int x, int y) {
    XImage* image = XGetImage(g_display, DefaultRootWindow(g_display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return 0xFFFFFFFF;
    const unsigned pixel = static_cast<unsigned>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Grabs about every millisecond until (x, y) shows the colour; the time it
// took, or nothing after the limit.
std::optional<double> wait_for(int x, int y, Colour c, Clock::time_point since, Clock::duration limit) {
    while (Clock::now() - since < limit) {
        if (grab(x, y) == c.rgb) return ms_since(since);
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

void press_at(int x, int y) {
    XTestFakeMotionEvent(g_display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(g_display, 1, True, CurrentTime);
    XFlush(g_display);
}

void release() {
    XTestFakeButtonEvent(g_display, 1, False, CurrentTime);
    XFlush(g_display);
}

// The file's text after a newline, so that every field of a status file
// starts after one.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << '\n' << in.rdbuf();
    return s.str();
}

long status_field(const std::string& status, const char* name) {
    const std::size_t at = status.find(std::string("\n") + name + ":");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + std::strlen(name) + 2);
}

// Voluntary context switches of all the process's threads.
long voluntary_switches(pid_t pid) {
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            std::string path = tasks;
            path += '/';
            path += e->d_name;
            path += "/status";
            total += std::max(0L, status_field(slurp(path), "voluntary_ctxt_switches"));
        }
        closedir(dir);
    }
    return total;
}

// User plus system time, in milliseconds.
double cpu_ms(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');  // the name in parentheses may hold spaces
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int n = 3; n <= 15 && fields >> f; ++n) {
        if (n == 14) utime = std::atol(f.c_str());
        if (n == 15) stime = std::atol(f.c_str());
    }
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe pembol|trivial PROGRAM [FOLDER]\n");
        return 2;
    }
    const bool pembol = std::strcmp(argv[1], "pembol") == 0;
    g_display = XOpenDisplay(nullptr);
    int event_base, error_base, major, minor;
    if (g_display == nullptr || !XTestQueryExtension(g_display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "window_probe: no X server with XTest on DISPLAY\n");
        return 1;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (argc > 3 && chdir(argv[3]) != 0) _exit(127);
        execl(argv[2], argv[2], static_cast<char*>(nullptr));
        _exit(127);
    }

    // The first frame: the colouring bar's green (the trivial program's whole window).
    std::optional<std::pair<int, int>> at;
    std::optional<double> first;
    while (ms_since(start) < 20000 && !first) {
        if (!at) at = find_window();
        // Screen pixel (5, 405) of the bar, at scale 2.
        if (at && grab(at->first + 11, at->second + 811) == kGreen.rgb) first = ms_since(start);
        else std::this_thread::sleep_for(1ms);
    }
    if (!first) {
        std::fprintf(stderr, "window_probe: no first frame from %s\n", argv[2]);
        kill(pid, SIGKILL);
        return 1;
    }
    const int wx = at->first, wy = at->second;

    std::this_thread::sleep_until(start + 5s);
    const std::string status = slurp("/proc/" + std::to_string(pid) + "/status");
    const long rss = status_field(status, "VmRSS"), hwm = status_field(status, "VmHWM");
    const long threads = status_field(status, "Threads");
    const double cpu_before = cpu_ms(pid);
    const long switches_before = voluntary_switches(pid);
    std::this_thread::sleep_until(start + 25s);
    const double idle_cpu = cpu_ms(pid) - cpu_before;
    const long idle_switches = voluntary_switches(pid) - switches_before;

    // Clicks: screen pixels at scale 2, the middle of each 2 x 2 block.
    auto window_x = [&](int screen_x) { return wx + 2 * screen_x + 1; };
    auto window_y = [&](int screen_y) { return wy + 2 * screen_y + 1; };
    std::vector<double> clicks;
    for (int n = 0; n < 20; ++n) {
        const bool red = n % 2 == 0;
        const Colour want = red ? kRed : kBlue;
        int x = window_x(320), y = window_y(240);
        if (pembol) {
            // The swatch (red is colour 4, blue colour 1); then the current-colour box shows it.
            const int swatch_left = 40 + 25 * ((red ? 4 : 1) - 1);
            press_at(window_x(swatch_left + 12), window_y(445));
            release();
            if (!wait_for(window_x(5), window_y(415), want, Clock::now(), 2s)) break;
            x = window_x(2);  // the page's background, at its top left
            y = window_y(2);
        }
        std::this_thread::sleep_for(50ms);
        const Clock::time_point pressed = Clock::now();
        press_at(x, y);
        release();
        if (const auto took = wait_for(pembol ? window_x(4) : x, pembol ? window_y(4) : y, want, pressed, 2s))
            clicks.push_back(*took);
        std::this_thread::sleep_for(50ms);
    }
    // More fills, to a history of take-backs of a hundred steps and more; then
    // the memory once more.
    for (int n = 0; pembol && n < 100; ++n) {
        const bool red = n % 2 == 0;
        press_at(window_x(40 + 25 * ((red ? 4 : 1) - 1) + 12), window_y(445));
        release();
        if (!wait_for(window_x(5), window_y(415), red ? kRed : kBlue, Clock::now(), 2s)) break;
        press_at(window_x(2), window_y(2));
        release();
        if (!wait_for(window_x(4), window_y(4), red ? kRed : kBlue, Clock::now(), 2s)) break;
    }
    const std::string after = slurp("/proc/" + std::to_string(pid) + "/status");
    const long rss_after = status_field(after, "VmRSS"), hwm_after = status_field(after, "VmHWM");

    std::sort(clicks.begin(), clicks.end());
    const double click_median =
        clicks.size() == 20 ? (clicks[9] + clicks[10]) / 2 : -1;  // -1: some click showed nothing

    const Clock::time_point term = Clock::now();
    kill(pid, SIGTERM);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (ms_since(term) > 5000) kill(pid, SIGKILL);
        std::this_thread::sleep_for(1ms);
    }
    const double term_ms = ms_since(term);
    const int exit_code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);

    std::printf("first_frame_ms %.1f rss_kib %ld hwm_kib %ld threads %ld idle_cpu_ms %.0f idle_wakeups %ld "
                "click_ms %.2f rss_after_kib %ld hwm_after_kib %ld term_ms %.1f exit %d\n",
                *first, rss, hwm, threads, idle_cpu, idle_switches, click_median, rss_after, hwm_after, term_ms,
                exit_code);
    XCloseDisplay(g_display);
    return 0;
}
