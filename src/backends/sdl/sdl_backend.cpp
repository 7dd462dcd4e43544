// The desktop window backend on SDL2.
//
// The 640 x 480 frame is drawn straight into the window's own pixels (SDL's
// window surface: no renderer, no OpenGL) at the largest whole scale that fits
// the window, centred, with black around it, every screen pixel a k x k block
// (nearest neighbour, never smoothed; scaled down to fit a window too small
// for it). Only the part of the frame that changed since it was last shown is
// converted and handed to the window system. The window's size is the one the
// X server has (a full screen that no window manager granted leaves it as it
// was), and the window is held at the size of the largest screen, so that its
// pixels never take more memory than a full screen's. Mouse positions are
// mapped back through that scale and the borders into screen pixels and held
// at the screen's edges; a press on the black around the screen is no click
// at all (it would act as the nearest button). Every other button press and
// release becomes one event with the whole new button state, in the order
// they came, so the mouse driver above sees each change of a quick click.
// Keys are handed over as PC scan codes, and their releases; SDL's own
// repeats are dropped (the keyboard stand-in repeats a held key at the PC's
// rate). The system cursor is the pointer. While the program waits for input
// the backend sleeps until the window system has an event, a notice is posted
// from another thread, or a notice in the title is due to go.
#define SDL_MAIN_HANDLED
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/window_hints.h"
#include "backends/sdl/x_socket.h"
#include "commands/key_table.h"
#include "dos/pc_keys.h"
#include "dos/window_pixels.h"
#include "language/words.h"

namespace platform {

int whole_scale(int width, int height) {
    return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

namespace {

// SDL's scancodes are the USB HID usage codes that the PC key table is keyed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RETURN == 0x28 && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_KP_1 == 0x59 && SDL_SCANCODE_NONUSBACKSLASH == 0x64);

KeyModifiers modifiers(const SDL_Keysym& sym) {
    KeyModifiers mods;
    mods.shift = (sym.mod & KMOD_SHIFT) != 0;
    mods.caps_lock = (sym.mod & KMOD_CAPS) != 0;
    mods.ctrl = (sym.mod & KMOD_CTRL) != 0;
    mods.alt = (sym.mod & KMOD_ALT) != 0;
    mods.num_lock = (sym.mod & KMOD_NUM) != 0;
    return mods;
}

// The BIOS key code of a key press, or 0 for a key the BIOS would not hand out.
std::uint16_t bios_key(const SDL_Keysym& sym) { return platform::bios_key(sym.scancode, modifiers(sym)); }

// The key's meaning in the user's layout, named as the key table names keys:
// the character of a character key, else the key's name ("F11", "Enter");
// empty for a key the table has no name for.
std::string key_meaning(const SDL_Keysym& sym) {
    switch (sym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_ESCAPE: return "Escape";
        default: break;
    }
    if (sym.sym >= SDLK_F1 && sym.sym <= SDLK_F12) return std::string("F").append(std::to_string(sym.sym - SDLK_F1 + 1));
    if (sym.sym >= 0x20 && sym.sym < 0x7F) return std::string(1, static_cast<char>(sym.sym));
    return "";
}

// How long a notice stays in the window title.
constexpr Uint32 kNoticeMs = 5000;

// Video drivers that SDL falls back to when no display can be opened: they
// show nothing to anybody, so for the program they are no display at all.
bool invisible_driver(const char* name) {
    return name == nullptr || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

class SdlBackend final : public Backend {
public:
    bool open_display(const char* title, std::string& error) override;
    void close_display() override;
    void present(const std::uint8_t* frame, const Rgb* palette16) override;
    bool next_event(InputEvent& event, int timeout_ms) override;
    void set_cursor_visible(bool visible) override;
    void warp_pointer(int x, int y) override;
    void show_notice(const std::string& text) override;
    void post_notice(const std::string& text) override;
    bool full_screen() const override;
    void toggle_full_screen() override;
    void leave_full_screen() override;
    void set_keys_lead_pointer(bool on) { keys_lead_pointer_ = on; }
    void set_full_screen_at_open(bool on) { full_screen_at_open_ = on; }

private:
    // Where the screen lies in the window's pixels: its top left and its
    // drawn size (a whole multiple of 640 x 480, or smaller in an output too
    // small for the screen).
    struct Placement {
        int left = 0, top = 0, width = kScreenWidth, height = kScreenHeight;
    };
    Placement placement() const;
    void output_size(int& w, int& h) const;
    void draw();
    void draw_area(SDL_Surface* surface, const Placement& p, const ScreenArea& area);
    bool translate(const SDL_Event& in, InputEvent& out);
    bool to_screen(int window_x, int window_y, std::int16_t& x, std::int16_t& y) const;
    SDL_Surface* window_surface();
    void learn_window_size();
    void wait_for_window_system(int timeout_ms);
    int until_notice_ends();
    void show_posted_notices();

    // Notices posted from other threads, until the window's thread shows
    // them. Never freed: a thread may post while the process ends.
    struct Posted {
        std::mutex lock;
        std::vector<std::string> notices;
        std::atomic<bool> pending{false};  // notices wait: the looks need not lock
        bool window_open = false;  // SDL may be woken with an event of its own
        int wake = -1;             // an eventfd the waits on X sleep on too
    };
    Posted* posted_ = new Posted;

    SDL_Window* window_ = nullptr;
    // The X connection's socket, where the waits sleep (-1: let SDL wait), and
    // the signal mask outside the waits, with SIGINT and SIGTERM held back.
    int x_socket_ = -1;
    sigset_t mask_in_wait_{};
    bool cursor_visible_ = false;
    bool keys_lead_pointer_ = false;
    bool full_screen_at_open_ = false;
    std::uint8_t buttons_ = 0;
    // Buttons pressed on the black around the screen: their release is no
    // event either.
    std::uint8_t ignored_buttons_ = 0;
    // The window's size in pixels as the X server has it (0: ask SDL), and
    // the largest size it is let keep: the largest screen's.
    int real_width_ = 0, real_height_ = 0;
    int most_width_ = kScreenWidth, most_height_ = kScreenHeight;
    // The frame as last shown, and its 16 colours in the window's pixel format.
    std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};
    std::uint32_t colours_[16] = {};
    Rgb palette_[16] = {};
    // The surface (and its pixel format) the colours were made for.
    const SDL_Surface* colours_for_ = nullptr;
    Uint32 colours_format_ = 0;
    // When the notice in the title goes (SDL ticks; 0: no notice).
    Uint64 notice_until_ = 0;
};

bool SdlBackend::open_display(const char* title, std::string& error) {
    if (window_ != nullptr) close_display();
    SDL_SetMainReady();
    // The window's own pixels, without a renderer: no OpenGL is loaded (it would
    // take many times the program's memory and threads for nothing).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A colouring book is no reason to keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that gives the window the focus is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "pembol");
    // A closed window is told apart from the process asked to end: SDL's
    // quit event is then only the signals'.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = language::format(_("no display (%s)"), SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (invisible_driver(driver)) {
        error = language::format(_("no display (only the invisible \"%s\" video driver)"), driver ? driver : "?");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }

    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    most_width_ = most_height_ = 0;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(d, &bounds) != 0) continue;
        most_width_ = std::max(most_width_, bounds.w);
        most_height_ = std::max(most_height_, bounds.h);
    }
    most_width_ = std::max(most_width_, kScreenWidth);
    most_height_ = std::max(most_height_, kScreenHeight);
    const int k = whole_scale(usable.w, usable.h);
    // The smallest window: the screen, or the usable area when that is smaller.
    const WindowSize least = least_window_size(usable.w, usable.h);
    const bool fits = usable.w >= kScreenWidth && usable.h >= kScreenHeight;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               fits ? kScreenWidth * k : least.width, fits ? kScreenHeight * k : least.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error = language::format(_("cannot open a window (%s)"), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    real_width_ = real_height_ = 0;
    const SDL_Surface* surface = window_surface();
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        error = surface == nullptr ? language::format(_("cannot draw into the window (%s)"), SDL_GetError())
                                   : std::string(_("cannot draw into the window (only displays of 32 bits a pixel)"));
        close_display();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, least.width, least.height);
    set_minimum_size_hint(window_, least);
    set_icon(window_);
    if (full_screen_at_open_) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Shown only now, so that the window manager finds the size hint and the
    // icon on the window from the start.
    SDL_ShowWindow(window_);
    notice_until_ = 0;
    {
        const std::lock_guard<std::mutex> hold(posted_->lock);
        posted_->window_open = true;
        if (posted_->wake < 0) posted_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    // Keys are read one by one as scan codes; no text composition is wanted.
    SDL_StopTextInput();
    SDL_ShowCursor(cursor_visible_ ? SDL_ENABLE : SDL_DISABLE);
    // On X the waits sleep on the X connection themselves. SIGINT and SIGTERM
    // are held back outside the waits and let through only while one sleeps,
    // so that they always end the sleep (SDL's handlers turn them into a quit
    // event at the next look).
    x_socket_ = x_connection_socket(window_);
    if (x_socket_ >= 0) {
        sigset_t quit_signals;
        sigemptyset(&quit_signals);
        sigaddset(&quit_signals, SIGINT);
        sigaddset(&quit_signals, SIGTERM);
        sigprocmask(SIG_BLOCK, &quit_signals, &mask_in_wait_);
        sigdelset(&mask_in_wait_, SIGINT);
        sigdelset(&mask_in_wait_, SIGTERM);
    }
    buttons_ = 0;
    ignored_buttons_ = 0;
    learn_window_size();
    shown_.fill(0);
    colours_for_ = nullptr;
    draw();
    return true;
}

void SdlBackend::close_display() {
    notice_until_ = 0;
    if (window_ != nullptr) {
        {
            const std::lock_guard<std::mutex> hold(posted_->lock);
            posted_->window_open = false;
            posted_->notices.clear();
        }
        if (x_socket_ >= 0) sigprocmask(SIG_SETMASK, &mask_in_wait_, nullptr);
        x_socket_ = -1;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

void SdlBackend::present(const std::uint8_t* frame, const Rgb* palette16) {
    if (window_ == nullptr) return;
    if (!std::equal(palette16, palette16 + 16, palette_, [](const Rgb& a, const Rgb& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b;
        })) {
        std::copy(palette16, palette16 + 16, palette_);
        colours_for_ = nullptr;
        std::memcpy(shown_.data(), frame, shown_.size());
        draw();
        return;
    }
    ScreenArea area;
    if (!changed_area(shown_.data(), frame, area)) return;  // nothing changed: nothing to show
    std::memcpy(shown_.data(), frame, shown_.size());
    SDL_Surface* surface = window_surface();
    if (surface == nullptr) return;
    const Placement p = placement();
    if (surface != colours_for_ || surface->format->format != colours_format_ || p.width < kScreenWidth) {
        draw();  // a new surface (the window was resized), or a screen scaled down: all of it
        return;
    }
    draw_area(surface, p, area);
    const int scale = p.width / kScreenWidth;
    const SDL_Rect rect{p.left + area.left * scale, p.top + area.top * scale, (area.right - area.left + 1) * scale,
                        (area.bottom - area.top + 1) * scale};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

void SdlBackend::output_size(int& w, int& h) const {
    w = kScreenWidth;
    h = kScreenHeight;
    if (real_width_ > 0 && real_height_ > 0) {
        w = real_width_;
        h = real_height_;
    } else if (window_ != nullptr) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
}

// Asks the X server for the window's size; SDL's own idea of it where the
// window is not on X. A window the X server has larger than the largest
// screen (a quick series of resizes without a window manager can leave SDL
// believing another size) is given the largest screen's size back there.
void SdlBackend::learn_window_size() {
    real_width_ = real_height_ = 0;
    if (window_ == nullptr) return;
    int w = 0, h = 0;
    if (x_window_size(window_, w, h) && w > 0 && h > 0) {
        if (w > most_width_ || h > most_height_) {
            w = std::min(w, most_width_);
            h = std::min(h, most_height_);
            x_set_window_size(window_, w, h);
        }
        real_width_ = w;
        real_height_ = h;
    }
}

// The window's pixels, for a window no larger than the largest screen: a
// larger one (which only a window system without a window manager allows)
// is given that size back before SDL makes pixels for it.
SDL_Surface* SdlBackend::window_surface() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > most_width_ || h > most_height_) {
        SDL_SetWindowSize(window_, std::min(w, most_width_), std::min(h, most_height_));
        learn_window_size();
    }
    return SDL_GetWindowSurface(window_);
}

SdlBackend::Placement SdlBackend::placement() const {
    int w, h;
    output_size(w, h);
    Placement p;
    if (w >= kScreenWidth && h >= kScreenHeight) {
        const int scale = whole_scale(w, h);
        p.width = kScreenWidth * scale;
        p.height = kScreenHeight * scale;
    } else {
        // Too small for the screen: scaled down to fit, keeping its shape.
        const WindowSize fit = fit_screen(w, h);
        p.width = fit.width;
        p.height = fit.height;
    }
    p.left = (w - p.width) / 2;
    p.top = (h - p.height) / 2;
    return p;
}

// Converts an area of the last shown frame into the surface, each screen
// pixel a block at a whole scale; a screen scaled down to fit takes the screen
// pixel nearest to each window pixel. What lies outside the surface is left out.
void SdlBackend::draw_area(SDL_Surface* surface, const Placement& p, const ScreenArea& area) {
    if (p.left < 0 || p.top < 0) return;  // only when SDL reports a surface smaller than the window
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(p.top) * surface->pitch +
                   static_cast<std::ptrdiff_t>(p.left) * 4;
    if (p.width >= kScreenWidth) {
        const int scale = p.width / kScreenWidth;
        ScreenArea inside = area;
        inside.right = std::min(inside.right, (surface->w - p.left) / scale - 1);
        inside.bottom = std::min(inside.bottom, (surface->h - p.top) / scale - 1);
        if (inside.right >= inside.left && inside.bottom >= inside.top)
            to_window_pixels(shown_.data(), colours_, scale, inside, origin, surface->pitch);
    } else {
        for (int y = 0; y < p.height && p.top + y < surface->h; ++y) {
            auto* out = reinterpret_cast<std::uint32_t*>(origin + static_cast<std::ptrdiff_t>(y) * surface->pitch);
            const std::uint8_t* in = shown_.data() + static_cast<std::ptrdiff_t>(y) * kScreenHeight / p.height * kScreenWidth;
            for (int x = 0; x < p.width && p.left + x < surface->w; ++x)
                out[x] = colours_[in[static_cast<std::ptrdiff_t>(x) * kScreenWidth / p.width] & 0x0F];
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// The whole window afresh: black around the screen, the last shown frame.
void SdlBackend::draw() {
    if (window_ == nullptr) return;
    SDL_Surface* surface = window_surface();
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return;  // open() refuses other displays
    if (surface != colours_for_ || surface->format->format != colours_format_) {
        for (int c = 0; c < 16; ++c)
            colours_[c] = SDL_MapRGB(surface->format, palette_[c].r, palette_[c].g, palette_[c].b);
        colours_for_ = surface;
        colours_format_ = surface->format->format;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    draw_area(surface, placement(), {0, 0, kScreenWidth - 1, kScreenHeight - 1});
    SDL_UpdateWindowSurface(window_);
}

// The screen pixel at a window position, held at the screen's edges; whether
// the position lies on the drawn screen.
bool SdlBackend::to_screen(int window_x, int window_y, std::int16_t& x, std::int16_t& y) const {
    // Window coordinates can differ from the window's pixels on screens that
    // scale windows; go through the pixels.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    const long px = ww > 0 ? static_cast<long>(window_x) * ow / ww : window_x;
    const long py = wh > 0 ? static_cast<long>(window_y) * oh / wh : window_y;
    const Placement p = placement();
    // Floor division, so that a position left of or above the screen holds at 0.
    auto cell = [&](long v, int origin, int drawn, int cells) {
        long d = v - origin;
        return d >= 0 && drawn > 0 ? d * cells / drawn : -1;
    };
    const long cx = cell(px, p.left, p.width, kScreenWidth), cy = cell(py, p.top, p.height, kScreenHeight);
    x = static_cast<std::int16_t>(std::clamp<long>(cx, 0, kScreenWidth - 1));
    y = static_cast<std::int16_t>(std::clamp<long>(cy, 0, kScreenHeight - 1));
    return cx >= 0 && cx < kScreenWidth && cy >= 0 && cy < kScreenHeight;
}

void SdlBackend::toggle_full_screen() {
    if (window_ == nullptr) return;
    SDL_SetWindowFullscreen(window_, full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    learn_window_size();
    draw();
}

bool SdlBackend::full_screen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::leave_full_screen() {
    if (full_screen()) toggle_full_screen();
}

void SdlBackend::show_notice(const std::string& text) {
    if (window_ == nullptr) return;
    SDL_SetWindowTitle(window_, ("pembol - " + text).c_str());
    notice_until_ = SDL_GetTicks64() + kNoticeMs;
}

void SdlBackend::post_notice(const std::string& text) {
    const std::lock_guard<std::mutex> hold(posted_->lock);
    if (!posted_->window_open) return;
    posted_->notices.push_back(text);
    posted_->pending = true;
    // Wakes the wait: on X it sleeps on the eventfd too, elsewhere in SDL's
    // own wait, which any event ends (SDL_PushEvent may be called from any
    // thread). A full counter needs no more writing: the wait wakes anyway.
    const std::uint64_t one = 1;
    if (posted_->wake >= 0) {
        [[maybe_unused]] const ssize_t written = write(posted_->wake, &one, sizeof one);
    }
    SDL_Event wake_up{};
    wake_up.type = SDL_USEREVENT;
    SDL_PushEvent(&wake_up);
}

// Shows the last notice posted since the last look, on the window's thread.
void SdlBackend::show_posted_notices() {
    if (!posted_->pending) return;
    std::string last;
    {
        const std::lock_guard<std::mutex> hold(posted_->lock);
        posted_->pending = false;
        std::uint64_t count = 0;
        if (posted_->wake >= 0 && read(posted_->wake, &count, sizeof count) < 0) count = 0;
        if (posted_->notices.empty()) return;
        last = posted_->notices.back();
        posted_->notices.clear();
    }
    show_notice(last);
}

// Takes the notice out of the title once its time is over; how long the wait
// may sleep until then (-1: no notice).
int SdlBackend::until_notice_ends() {
    if (notice_until_ == 0) return -1;
    const Uint64 now = SDL_GetTicks64();
    if (now < notice_until_) return static_cast<int>(notice_until_ - now);
    notice_until_ = 0;
    SDL_SetWindowTitle(window_, "pembol");
    return -1;
}

std::uint8_t button_bit(std::uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        default: return 0;  // the driver knows two buttons
    }
}

bool SdlBackend::translate(const SDL_Event& in, InputEvent& out) {
    out = InputEvent{};
    switch (in.type) {
        case SDL_QUIT:  // SIGINT or SIGTERM (a closed window is its own event)
            out.kind = InputEvent::Kind::Quit;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = InputEvent::Kind::Motion;
            to_screen(in.motion.x, in.motion.y, out.x, out.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const std::uint8_t bit = button_bit(in.button.button);
            if (bit == 0) return false;
            const bool on_screen = to_screen(in.button.x, in.button.y, out.x, out.y);
            if (in.type == SDL_MOUSEBUTTONDOWN) {
                if (!on_screen) {
                    ignored_buttons_ |= bit;
                    return false;
                }
                buttons_ |= bit;
            } else {
                if ((ignored_buttons_ & bit) != 0) {
                    ignored_buttons_ &= static_cast<std::uint8_t>(~bit);
                    return false;
                }
                buttons_ &= static_cast<std::uint8_t>(~bit);
            }
            out.kind = InputEvent::Kind::Buttons;
            out.buttons = buttons_;
            return true;
        }
        case SDL_KEYUP: {
            const std::uint8_t scan = pc_scan_code(in.key.keysym.scancode);
            if (scan == 0) return false;
            out.kind = InputEvent::Kind::KeyRelease;
            out.scancode = static_cast<std::uint16_t>(scan << 8);
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keysym& sym = in.key.keysym;
            if (const std::optional<commands::Command> command = commands::command_for_key(key_meaning(sym), modifiers(sym))) {
                out.kind = InputEvent::Kind::Command;
                out.command = static_cast<CommandId>(*command);
                out.scancode = bios_key(sym);
                out.repeat = in.key.repeat != 0;
                return true;
            }
            // The keyboard stand-in repeats a held key at its own rate.
            if (in.key.repeat != 0) return false;
            const std::uint16_t code = bios_key(sym);
            if (code == 0) return false;
            out.kind = InputEvent::Kind::Key;
            out.scancode = code;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (in.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    learn_window_size();
                    draw();
                    out.kind = InputEvent::Kind::Expose;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    out.kind = InputEvent::Kind::WindowClosed;
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

bool SdlBackend::next_event(InputEvent& event, int timeout_ms) {
    if (window_ == nullptr) {
        // No window, so no input can come: only time passes.
        if (timeout_ms != 0) SDL_Delay(timeout_ms > 0 ? static_cast<Uint32>(timeout_ms) : 1000u);
        return false;
    }
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeout_ms, 0));
    SDL_Event in;
    for (;;) {
        show_posted_notices();
        if (timeout_ms == 0) {
            // Only what has come in already: the waits read the window system.
            if (SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return false;
            if (translate(in, event)) return true;
            continue;
        }
        if (SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (translate(in, event)) return true;
            continue;
        }
        // Nothing yet: sleep until an event, the caller's time limit or the
        // notice's end, whichever comes first.
        const Uint64 now = SDL_GetTicks64();
        if (timeout_ms > 0 && now >= deadline) return false;
        int sleep = timeout_ms > 0 ? static_cast<int>(deadline - now) : -1;
        if (const int notice = until_notice_ends(); notice >= 0) sleep = sleep < 0 ? notice : std::min(sleep, notice);
        if (x_socket_ >= 0) {
            wait_for_window_system(sleep);
        } else if (sleep < 0 ? SDL_WaitEvent(&in) : SDL_WaitEventTimeout(&in, sleep)) {
            // SDL's own wait (not on X); SDL's SIGINT and SIGTERM handlers end it with a quit event.
            if (translate(in, event)) return true;
        }
    }
}

// Sleeps until the X connection has something to read, a notice is posted,
// a quit signal comes, or timeout_ms passed (never when negative); then takes in what came. SDL's
// own wait is not used on X: it sends itself a wake-up through a second
// connection, which can reach the window after it is gone and end the
// program with an X error.
void SdlBackend::wait_for_window_system(int timeout_ms) {
    SDL_PumpEvents();  // also sends what is still buffered for the X server
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    pollfd ready[2] = {{x_socket_, POLLIN, 0}, {posted_->wake, POLLIN, 0}};
    timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
    ppoll(ready, posted_->wake >= 0 ? 2 : 1, timeout_ms < 0 ? nullptr : &limit, &mask_in_wait_);
    SDL_PumpEvents();
}

void SdlBackend::set_cursor_visible(bool visible) {
    cursor_visible_ = visible;
    if (window_ != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::warp_pointer(int x, int y) {
    if (window_ == nullptr) return;
    // Only a pointer that is ours to move: the window has the focus and the
    // cursor is inside it (or, in keyboard mode, the keys move it). Elsewhere
    // the user's cursor stays where it is.
    if (SDL_GetKeyboardFocus() != window_ || (!keys_lead_pointer_ && SDL_GetMouseFocus() != window_)) return;
    const Placement p = placement();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &ow, &oh);
    // The middle of the screen pixel's block, in window coordinates.
    const long px = p.left + (static_cast<long>(std::clamp(x, 0, kScreenWidth - 1)) * 2 + 1) * p.width / (2 * kScreenWidth);
    const long py = p.top + (static_cast<long>(std::clamp(y, 0, kScreenHeight - 1)) * 2 + 1) * p.height / (2 * kScreenHeight);
    SDL_WarpMouseInWindow(window_, static_cast<int>(ow > 0 ? px * ww / ow : px),
                          static_cast<int>(oh > 0 ? py * wh / oh : py));
}

SdlBackend& the_backend() {
    static SdlBackend backend;
    return backend;
}

}  // namespace

Backend* sdl_backend() { return &the_backend(); }

void set_keys_lead_pointer(bool on) { the_backend().set_keys_lead_pointer(on); }

void set_full_screen_at_open(bool on) { the_backend().set_full_screen_at_open(on); }

}  // namespace platform
