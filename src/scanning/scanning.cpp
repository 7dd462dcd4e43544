// The scanning feeder: a small state machine on the keyboard's feeder hook,
// timed by the platform clock. It knows where the pointer is from the
// device's pointer_placed hook (the program places it after every step).
#include "scanning/scanning.h"

#include "dos/backend.h"
#include "dos/hooks.h"
#include "dos/keyboard.h"

namespace scanning {

using platform::DeviceHooks;
using platform::KeyFeeder;
using platform::device_hooks;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::set_key_feeder;

namespace {

constexpr std::uint16_t kRight = 0x4D << 8, kLeft = 0x4B << 8, kDown = 0x50 << 8, kUp = 0x48 << 8;
constexpr std::uint16_t kSpace = 0x39 << 8 | ' ';
// The keyboard mode's step: a sweep turns where the next step would leave the screen.
constexpr int kStep = 8;

class Scanner final : public KeyFeeder {
public:
    void start(ScanSpeed speed) {
        timing_ = scan_timing(speed);
        restart();
    }

    void restart() {
        phase_ = ScanPhase::Across;
        click_ = false;
        next_at_ = 0;  // set at the first wait: the clock of the backend in use
    }

    ScanPhase phase() const { return phase_; }

    void placed(int x, int y) {
        x_ = x;
        y_ = y;
    }

    bool take_press(std::uint64_t now) override {
        switch (phase_) {
            case ScanPhase::Across:
                phase_ = ScanPhase::UpDown;
                next_at_ = now + static_cast<std::uint64_t>(timing_.start_ms);
                break;
            case ScanPhase::UpDown:
                phase_ = ScanPhase::OnPoint;
                next_at_ = now + static_cast<std::uint64_t>(timing_.give_up_ms);
                break;
            case ScanPhase::OnPoint:
                click_ = true;
                phase_ = ScanPhase::Across;
                next_at_ = now + static_cast<std::uint64_t>(timing_.start_ms);
                break;
        }
        return true;
    }

    std::uint16_t feed(std::uint64_t now) override {
        if (click_) {
            click_ = false;
            return kSpace;
        }
        if (next_at_ == 0) next_at_ = now + static_cast<std::uint64_t>(timing_.start_ms);
        if (now < next_at_) return 0;
        if (phase_ == ScanPhase::OnPoint) {
            // No press came: the child starts again with a sweep across.
            phase_ = ScanPhase::Across;
            next_at_ = now + static_cast<std::uint64_t>(timing_.start_ms);
            return 0;
        }
        next_at_ = now + static_cast<std::uint64_t>(timing_.step_ms);
        return phase_ == ScanPhase::Across ? step(x_, kScreenWidth, right_, kRight, kLeft)
                                           : step(y_, kScreenHeight, down_, kDown, kUp);
    }

    int next_feed_in(std::uint64_t now) const override {
        if (click_ || next_at_ == 0 || next_at_ <= now) return 0;
        return static_cast<int>(next_at_ - now);
    }

private:
    // One step along an axis, turning at the screen's edges.
    static std::uint16_t step(int at, int size, bool& forward, std::uint16_t ahead, std::uint16_t back) {
        if (forward && at + kStep > size - 1) forward = false;
        else if (!forward && at - kStep < 0) forward = true;
        return forward ? ahead : back;
    }

    ScanTiming timing_ = scan_timing(ScanSpeed::Medium);
    ScanPhase phase_ = ScanPhase::Across;
    bool click_ = false;
    std::uint64_t next_at_ = 0;
    int x_ = 0, y_ = 0;
    bool right_ = true, down_ = true;
};

Scanner& scanner() {
    static Scanner s;
    return s;
}

bool g_on = false;

}  // namespace

std::optional<ScanSpeed> scan_speed_named(std::string_view name) {
    if (name == "slow") return ScanSpeed::Slow;
    if (name == "medium") return ScanSpeed::Medium;
    if (name == "fast") return ScanSpeed::Fast;
    return std::nullopt;
}

ScanTiming scan_timing(ScanSpeed speed) {
    // A sweep across takes 80 steps, one down the screen 60: about 20, 10 and
    // 5 seconds across. Each step is a keyboard-mode step of 8 pixels, so the
    // narrowest swatch (24 pixels inside) holds three of them.
    switch (speed) {
        case ScanSpeed::Slow: return {250, 1500, 8000};
        case ScanSpeed::Medium: return {125, 1000, 6000};
        case ScanSpeed::Fast: return {60, 750, 4000};
    }
    return {125, 1000, 6000};
}

void start_scanning(ScanSpeed speed) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        DeviceHooks& hooks = device_hooks();
        hooks.pointer_placed.subscribe([](std::int16_t x, std::int16_t y) { scanner().placed(x, y); });
        hooks.platform_reset.subscribe([] { scanner().restart(); });
    }
    scanner().start(speed);
    set_key_feeder(&scanner());
    g_on = true;
}

void stop_scanning() {
    set_key_feeder(nullptr);
    g_on = false;
}

bool scanning_on() { return g_on; }

ScanPhase scan_phase() { return scanner().phase(); }

}  // namespace scanning
