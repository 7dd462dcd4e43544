// The desktop window backend on SDL2.
//
// The 640 x 480 frame lives in a streaming texture and is drawn at the largest
// whole scale that fits the window, centred, with black around it, every screen
// pixel a k x k block (nearest neighbour, never smoothed). Mouse positions are
// mapped back through that scale and the borders into screen pixels and held
// at the screen's edges. Every button press and release becomes one event with
// the whole new button state, in the order they came, so the mouse driver above
// sees each change of a quick click. Keys are handed over as PC scan codes.
// The system cursor is the pointer.
#define SDL_MAIN_HANDLED
#include "sdl_backend.h"

#include "../pc_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "window_hints.h"

namespace platform {

int whole_scale(int width, int height) {
    return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

namespace {

// SDL's scancodes are the USB HID usage codes that the PC key table is keyed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RETURN == 0x28 && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_UP == 0x52 && SDL_SCANCODE_KP_1 == 0x59 && SDL_SCANCODE_NONUSBACKSLASH == 0x64);

// The BIOS key code of a key press, or 0 for a key the BIOS would not hand out.
std::uint16_t bios_key(const SDL_Keysym& sym) {
    KeyModifiers mods;
    mods.shift = (sym.mod & KMOD_SHIFT) != 0;
    mods.caps_lock = (sym.mod & KMOD_CAPS) != 0;
    mods.ctrl = (sym.mod & KMOD_CTRL) != 0;
    mods.alt = (sym.mod & KMOD_ALT) != 0;
    mods.num_lock = (sym.mod & KMOD_NUM) != 0;
    return platform::bios_key(sym.scancode, mods);
}

// The command keys (see backend.h): Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and Ctrl+S by
// the key's meaning in the user's layout, and Esc while in full screen.
bool command_key(const SDL_Keysym& sym, bool full_screen, Command& command) {
    const bool ctrl = (sym.mod & KMOD_CTRL) != 0, alt = (sym.mod & KMOD_ALT) != 0;
    const bool shift = (sym.mod & KMOD_SHIFT) != 0;
    if (ctrl && !alt) {
        switch (sym.sym) {
            case SDLK_z: command = shift ? Command::Redo : Command::Undo; return true;
            case SDLK_y: command = Command::Redo; return true;
            case SDLK_s: command = Command::Keep; return true;
            default: break;
        }
    }
    if (sym.scancode == SDL_SCANCODE_ESCAPE && full_screen) {
        command = Command::LeaveFullScreen;
        return true;
    }
    return false;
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
    bool open(const char* title, std::string& error) override;
    void close() override;
    void present(const std::uint8_t* frame, const Rgb* palette16) override;
    bool next_event(InputEvent& event, int timeout_ms) override;
    void set_cursor_visible(bool visible) override;
    void warp_pointer(int x, int y) override;
    void show_notice(const std::string& text) override;
    void leave_full_screen() override;

private:
    // Where the screen lies in the renderer's output: its top left and its
    // drawn size (a whole multiple of 640 x 480, or smaller in an output too
    // small for the screen).
    struct Placement {
        int left = 0, top = 0, width = kScreenWidth, height = kScreenHeight;
    };
    Placement placement() const;
    void draw();
    bool translate(const SDL_Event& in, InputEvent& out);
    void to_screen(int window_x, int window_y, std::int16_t& x, std::int16_t& y) const;
    void toggle_fullscreen();
    bool full_screen() const;
    static Uint32 notice_over(Uint32 interval, void* param);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool cursor_visible_ = false;
    std::uint8_t buttons_ = 0;
    std::array<std::uint32_t, kScreenWidth * kScreenHeight> pixels_{};
    // The notice in the title: its timer, and the event type that ends it.
    SDL_TimerID notice_timer_ = 0;
    Uint32 notice_event_ = 0;
};

bool SdlBackend::open(const char* title, std::string& error) {
    if (window_ != nullptr) close();
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A colouring book is no reason to keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that gives the window the focus is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "pembol");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (invisible_driver(driver)) {
        error = std::string("no display (only the invisible \"") + (driver ? driver : "?") + "\" video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }

    SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int k = whole_scale(usable.w, usable.h);
    // The smallest window: the screen, or the usable area when that is smaller.
    const WindowSize least = least_window_size(usable.w, usable.h);
    const bool fits = usable.w >= kScreenWidth && usable.h >= kScreenHeight;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               fits ? kScreenWidth * k : least.width, fits ? kScreenHeight * k : least.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
    if (texture_ == nullptr) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        close();
        return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    // After the renderer: making one may make the window afresh, without the
    // size hint SDL was given before.
    SDL_SetWindowMinimumSize(window_, least.width, least.height);
    set_minimum_size_hint(window_, least);
    set_icon(window_);
    // Shown only now, so that the window manager finds the size hint and the
    // icon on the window from the start.
    SDL_ShowWindow(window_);
    // The timer that ends a notice in the title, and the event it sends.
    notice_event_ = SDL_InitSubSystem(SDL_INIT_TIMER) == 0 ? SDL_RegisterEvents(1) : 0;
    // Keys are read one by one as scan codes; no text composition is wanted.
    SDL_StopTextInput();
    SDL_ShowCursor(cursor_visible_ ? SDL_ENABLE : SDL_DISABLE);
    buttons_ = 0;
    pixels_.fill(0xFF000000u);
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
    draw();
    return true;
}

void SdlBackend::close() {
    if (notice_timer_ != 0) SDL_RemoveTimer(notice_timer_);
    notice_timer_ = 0;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    if (window_ != nullptr) {
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

void SdlBackend::present(const std::uint8_t* frame, const Rgb* palette16) {
    if (texture_ == nullptr) return;
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = 0xFF000000u | std::uint32_t{palette16[i].r} << 16 | std::uint32_t{palette16[i].g} << 8 |
                     palette16[i].b;
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = colours[frame[i] & 0x0F];
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
    draw();
}

SdlBackend::Placement SdlBackend::placement() const {
    int w = kScreenWidth, h = kScreenHeight;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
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

void SdlBackend::draw() {
    if (renderer_ == nullptr) return;
    const Placement p = placement();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect where{p.left, p.top, p.width, p.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::to_screen(int window_x, int window_y, std::int16_t& x, std::int16_t& y) const {
    // Window coordinates can differ from the renderer's pixels on screens that
    // scale windows; go through the renderer's pixels.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const long px = ww > 0 ? static_cast<long>(window_x) * ow / ww : window_x;
    const long py = wh > 0 ? static_cast<long>(window_y) * oh / wh : window_y;
    const Placement p = placement();
    // Floor division, so that a position left of or above the screen holds at 0.
    auto cell = [&](long v, int origin, int drawn, int cells) {
        long d = v - origin;
        return d >= 0 && drawn > 0 ? d * cells / drawn : -1;
    };
    x = static_cast<std::int16_t>(std::clamp<long>(cell(px, p.left, p.width, kScreenWidth), 0, kScreenWidth - 1));
    y = static_cast<std::int16_t>(std::clamp<long>(cell(py, p.top, p.height, kScreenHeight), 0, kScreenHeight - 1));
}

void SdlBackend::toggle_fullscreen() {
    SDL_SetWindowFullscreen(window_, full_screen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    draw();
}

bool SdlBackend::full_screen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::leave_full_screen() {
    if (full_screen()) toggle_fullscreen();
}

Uint32 SdlBackend::notice_over(Uint32 /*interval*/, void* param) {
    // On SDL's timer thread: only hand an event to the window's thread.
    SDL_Event event{};
    event.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(param));
    SDL_PushEvent(&event);
    return 0;
}

void SdlBackend::show_notice(const std::string& text) {
    if (window_ == nullptr) return;
    SDL_SetWindowTitle(window_, ("pembol - " + text).c_str());
    if (notice_timer_ != 0) SDL_RemoveTimer(notice_timer_);
    notice_timer_ = 0;
    if (notice_event_ != 0 && notice_event_ != static_cast<Uint32>(-1))
        notice_timer_ = SDL_AddTimer(kNoticeMs, notice_over, reinterpret_cast<void*>(std::uintptr_t{notice_event_}));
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
        case SDL_QUIT:  // the window closed, or SIGINT / SIGTERM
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
            if (in.type == SDL_MOUSEBUTTONDOWN) buttons_ |= bit;
            else buttons_ &= static_cast<std::uint8_t>(~bit);
            out.kind = InputEvent::Kind::Buttons;
            out.buttons = buttons_;
            to_screen(in.button.x, in.button.y, out.x, out.y);
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keysym& sym = in.key.keysym;
            if (Command command; command_key(sym, full_screen(), command)) {
                // A held key takes back or puts back step after step, but
                // keeps the picture and leaves full screen only once.
                if (in.key.repeat != 0 && (command == Command::Keep || command == Command::LeaveFullScreen))
                    return false;
                out.kind = InputEvent::Kind::Command;
                out.command = command;
                out.scancode = bios_key(sym);
                return true;
            }
            const bool alt = (sym.mod & KMOD_ALT) != 0;
            if ((sym.scancode == SDL_SCANCODE_F11 && !alt) ||
                (alt && (sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER))) {
                if (in.key.repeat == 0) toggle_fullscreen();
                return false;
            }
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
                    draw();
                    out.kind = InputEvent::Kind::Expose;
                    return true;
                default:
                    return false;
            }
        default:
            if (notice_event_ != 0 && in.type == notice_event_) {
                notice_timer_ = 0;
                SDL_SetWindowTitle(window_, "pembol");
            }
            return false;
    }
}

bool SdlBackend::next_event(InputEvent& event, int timeout_ms) {
    if (window_ == nullptr) {
        if (timeout_ms > 0) SDL_Delay(static_cast<Uint32>(timeout_ms));
        return false;
    }
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeout_ms, 0));
    SDL_Event in;
    for (;;) {
        bool got;
        if (timeout_ms <= 0) {
            // Only what has come in already: the waits read the window system.
            got = SDL_PeepEvents(&in, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        } else {
            const Uint64 now = SDL_GetTicks64();
            if (now >= deadline) got = SDL_PollEvent(&in) != 0;
            else got = SDL_WaitEventTimeout(&in, static_cast<int>(deadline - now)) != 0;
        }
        if (!got) return false;
        if (translate(in, event)) return true;
    }
}

void SdlBackend::set_cursor_visible(bool visible) {
    cursor_visible_ = visible;
    if (window_ != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::warp_pointer(int x, int y) {
    if (window_ == nullptr) return;
    // Only a pointer that is ours to move: the window has the focus and the
    // cursor is inside it. Elsewhere the user's cursor stays where it is.
    if (SDL_GetKeyboardFocus() != window_ || SDL_GetMouseFocus() != window_) return;
    const Placement p = placement();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // The middle of the screen pixel's block, in window coordinates.
    const long px = p.left + (static_cast<long>(std::clamp(x, 0, kScreenWidth - 1)) * 2 + 1) * p.width / (2 * kScreenWidth);
    const long py = p.top + (static_cast<long>(std::clamp(y, 0, kScreenHeight - 1)) * 2 + 1) * p.height / (2 * kScreenHeight);
    SDL_WarpMouseInWindow(window_, static_cast<int>(ow > 0 ? px * ww / ow : px),
                          static_cast<int>(oh > 0 ? py * wh / oh : py));
}

}  // namespace

Backend* sdl_backend() {
    static SdlBackend backend;
    return &backend;
}

}  // namespace platform
