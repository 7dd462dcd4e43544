// The pembol window: finding it, reading it back, and input through xdotool
// and the X server.
#include "window.h"

#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "format/palette.h"

namespace e2e {

// Starts the program under an X server, finds its window, reads that window back as palette
// indexes and sends it input. The constructor only launches the process; find_window() must then
// succeed, because the other calls act on the window id it stores. placement_for() is the shared
// geometry: capture() uses it to turn window pixels into screen pixels, and window_point() uses it
// the other way for clicks. Input calls do not wait for the program to react, so wait_for_screen()
// polls captures until the wanted picture appears.
Placement placement_for(int w, int h) {
    // Integer division keeps the scale whole: a window 2.5 screens wide and 3 high gets scale 2. A
    // window smaller than the screen still gets 1, so left and top can then be negative.
    int k = std::max(1, std::min(w / kWidth, h / kHeight));
    return {(w - kWidth * k) / 2, (h - kHeight * k) / 2, k};
}

Pembol::Pembol(const XServer& x, const std::string& folder,
               const std::map<std::string, std::optional<std::string>>& env, const std::string& binary,
               const std::vector<std::string>& args)
    : x_(x), out_(logs_.file("stdout")) {
    Child::Options o = x.client_options();
    // Kept colourings go to a folder of this run's own unless the test names
    // one (to start pembol again on the same store), never to the real home.
    // Open to every user: some tests run pembol as another user than root.
    o.env["XDG_STATE_HOME"] = logs_.file("state");
    ::mkdir(logs_.file("state").c_str(), 0777);
    ::chmod(logs_.file("state").c_str(), 0777);
    ::chmod(logs_.path().c_str(), 0711);
    // Applied after the defaults, so a test's own XDG_STATE_HOME replaces the one set above.
    for (const auto& [k, v] : env) o.env[k] = v;
    o.cwd = folder;
    o.out_file = out_;
    o.err_file = out_ + ".err";
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    // The process starts here, so its environment, folder and output files must all be set before
    // this line.
    child_ = Child(argv, o);
}

// Polls xdotool by process id and gives up early when the process ends. A launcher such as setpriv
// replaces itself with the program, so the id still matches.
XID Pembol::find_window(Clock::duration limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end && child_.running()) {
        CommandResult r = x_.xdotool({"search", "--pid", std::to_string(child_.pid())});
        std::istringstream lines(r.out);
        XID id = 0;
        if (r.code == 0 && (lines >> id) && id != 0) {
            // Stored before the check because info() reads window_; a window not yet viewable is
            // simply looked up again in the next round.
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
    // Without a window the defaults go back: size 0 and not viewable, which capture() reports as a
    // failure.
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
    // The length is counted in 32-bit units, so at most 1024 bytes of the title are read.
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
    // Checked first because XGetImage raises an X error on a window that is not viewable.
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
        // Scales one colour channel to 0..255 whatever its width: with mask 0xF800 the maximum is
        // 31, so 31 gives 255 and 16 gives 131. The zero test is needed because __builtin_ctzl is
        // undefined for 0.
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
    // Failures clear this flag instead of returning, so that every path from here reaches
    // XDestroyImage.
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
            // The block's top left pixel sets the colour that the rest of the block must match.
            const unsigned c = rgb(bx, by);
            for (int j = 0; j < p.scale && ok; ++j)
                for (int i = 0; i < p.scale && ok; ++i)
                    if (rgb(bx + i, by + j) != c) {
                        why << "screen pixel (" << x << ", " << y << ") is not one uniform " << p.scale << "x"
                            << p.scale << " block";
                        ok = false;
                    }
            int index = -1;
            for (int k = 0; k < 16; ++k) {
                const sdfformat::Rgb& rgb = sdfformat::kPalette[k];
                if ((unsigned{rgb.r} << 16 | unsigned{rgb.g} << 8 | rgb.b) == c) index = k;
            }
            // Testing ok as well keeps a block already reported as uneven from adding a second
            // reason.
            if (index < 0 && ok) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%06X", c);
                why << "screen pixel (" << x << ", " << y << ") has colour " << hex
                    << ", which is none of the palette";
                ok = false;
            }
            // Pixels are stored as they pass, so after a failure the screen holds new values only
            // up to the bad pixel.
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
        // Tested after the capture, so even a limit of zero gets one try. On a timeout, problem
        // keeps the reason from the last try.
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
}

std::pair<int, int> Pembol::window_point(int x, int y) const {
    WindowInfo w = info();
    Placement p = placement_for(w.width, w.height);
    // Half a block is added to hit its middle: with left 10 and scale 3, x = 5 covers 25 to 27 and
    // gives 26.
    return {p.left + x * p.scale + p.scale / 2, p.top + y * p.scale + p.scale / 2};
}

// All points go into one xdotool command, with positions worked out beforehand. True means that
// xdotool succeeded, not that the program has handled the clicks.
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
    // focus() syncs with the server, so the focus is set before xdotool, a separate client, sends
    // the key.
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
    // With an empty event mask the event goes to the client that created the window. It is only a
    // request, so the process may still be running on return.
    XSendEvent(d, window_, False, NoEventMask, &e);
    XSync(d, False);
}

void Pembol::focus(bool on) const {
    Display* d = x_.display();
    // With None as the focus, key presses are discarded until a window is given the focus again.
    XSetInputFocus(d, on ? window_ : None, RevertToNone, CurrentTime);
    XSync(d, False);
}

std::pair<int, int> Pembol::pointer() const {
    Display* d = x_.display();
    Window root, child;
    int rx = 0, ry = 0, wx = -1, wy = -1;
    unsigned mask = 0;
    XQueryPointer(d, window_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    // Relative to the window's top left corner, so values can be negative or past its size when
    // the pointer is outside.
    return {wx, wy};
}

void Pembol::move_to(int x, int y) const {
    XMoveWindow(x_.display(), window_, x, y);
    XSync(x_.display(), False);
}

void Pembol::resize_unsynced(int width, int height) const {
    XResizeWindow(x_.display(), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Sends the request without a round trip, so many resizes can follow each other quickly.
    XFlush(x_.display());
}

void Pembol::resize(int width, int height) const {
    Display* d = x_.display();
    XResizeWindow(d, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Waits until the server has processed the resize, not until the program has redrawn.
    XSync(d, False);
}

}  // namespace e2e
