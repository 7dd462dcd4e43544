// The pointer module, on the mouse driver and the keyboard services. The waits
// poll the driver; each read gives the processor away while nothing happens.
#include "MOUSE.h"

#include "GLOBALS.h"
#include "dos/keyboard.h"
#include "dos/mousedrv.h"

using namespace pembol;

namespace {

constexpr std::uint8_t scan_space = 0x39;
constexpr std::uint8_t scan_enter = 0x1C;
constexpr std::uint8_t scan_right = 0x4D;
constexpr std::uint8_t scan_left = 0x4B;
constexpr std::uint8_t scan_down = 0x50;
constexpr std::uint8_t scan_up = 0x48;

// The click wait of mousedon and mousedontxt: the press is seen with its
// position, then the wait goes on until the buttons change from that state.
void wait_for_click(std::int16_t button, std::int16_t& px, std::int16_t& py) {
    do {
        mouse_read(&gz, &px, &py);
        if (button != 0 && gz != button) gz = 0;
    } while (gz == 0);
    z = gz;
    if (button == 0) button = gz;
    std::int16_t ignored_x, ignored_y;
    while (gz == button) mouse_read(&gz, &ignored_x, &ignored_y);
}

}  // namespace

void mouseaktif() { mouse_show(); }

void mousesil() { mouse_hide(); }

void mousekoy(std::int16_t px, std::int16_t py) { mouse_set_position(px, py); }

void mousedon(std::int16_t button) {
    z = 0;
    gz = 0;
    if (kontrol == 1) wait_for_click(button, x, y);
    if (kontrol == 2) tusla();
}

void tusla() {
    do {
        std::uint8_t scan;
        do {
            scan = static_cast<std::uint8_t>(kbd_read_key() >> 8);
        } while (scan == 0);
        // The bounds are tested before the step, so the position can pass the
        // screen edge by up to 7 pixels (the driver holds the pointer itself in its range).
        switch (scan) {
            case scan_space: z = 1; break;
            case scan_enter: z = 2; break;
            case scan_right: if (x < 639) x += 8; break;
            case scan_left: if (x > 1) x -= 8; break;
            case scan_down: if (y < 479) y += 8; break;
            case scan_up: if (y > 1) y -= 8; break;
            default: break;
        }
        mousekoy(x, y);
    } while (z == 0);
}

// Kept, not called by the program: the pointer range, in pixels.
void mousekis(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_) {
    mouse_set_xrange(sol_, sag_);
    mouse_set_yrange(ust_, alt_);
}

// Kept, not called by the program: the pointer range in text cells of 8 x 8.
void mousekistxt(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_) {
    mousekis(static_cast<std::int16_t>(sol_ * 8), static_cast<std::int16_t>(ust_ * 8),
             static_cast<std::int16_t>(sag_ * 8), static_cast<std::int16_t>(alt_ * 8));
}

// Kept, not called by the program: the pointer put at a text cell of 8 x 16.
void mousekoytxt(std::int16_t px, std::int16_t py) {
    mousekoy(static_cast<std::int16_t>(px * 8), static_cast<std::int16_t>(py * 16));
}

// Kept, not called by the program: the click wait in text cells of 8 x 16.
void mousedontxt(std::int16_t button) {
    z = 0;
    gz = 0;
    if (kontrol == 1) {
        std::int16_t px = 0, py = 0;
        wait_for_click(button, px, py);
        x = static_cast<std::int16_t>(px / 8);
        y = static_cast<std::int16_t>(py / 16);
    }
    if (kontrol == 2) tusla();
}

// Kept, not called by the program: the fastest key repeat.
void tushiz() { kbd_set_typematic(0, 0); }
