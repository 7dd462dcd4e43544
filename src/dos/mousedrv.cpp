// The mouse driver stand-in. Button changes are queued as they arrive and a
// read hands out one change at a time, so a press and its release that both
// come between two reads are each seen, in order.
#include "dos/mousedrv.h"

#include <algorithm>
#include <deque>

#include "dos/backend.h"
#include "dos/hooks.h"
#include "dos/input.h"

namespace {

struct ButtonChange {
    std::uint8_t buttons;
    std::int16_t x, y;
};

int g_counter = -1;  // hidden after a driver reset; visible only at 0
std::int16_t g_x = 320, g_y = 240;
std::uint8_t g_buttons = 0;
std::int16_t g_xmin = 0, g_xmax = platform::kScreenWidth - 1;
std::int16_t g_ymin = 0, g_ymax = platform::kScreenHeight - 1;
std::deque<ButtonChange> g_changes;
// The changes kept unread at most: in keyboard mode the program never reads
// the driver, and clicks then must not pile up without end.
constexpr std::size_t kMaxChanges = 1024;
bool g_news = false;  // something happened since the last read

std::int16_t hold(std::int16_t v, std::int16_t lo, std::int16_t hi) { return std::clamp(v, lo, hi); }

void tell_backend_visibility() {
    if (platform::Backend* b = platform::backend()) b->set_cursor_visible(g_counter == 0);
}

}  // namespace

void mouse_show() {
    if (g_counter < 0) {
        ++g_counter;
        if (g_counter == 0) tell_backend_visibility();
    }
}

void mouse_hide() {
    --g_counter;
    if (g_counter == -1) tell_backend_visibility();
}

void mouse_read(std::int16_t* buttons, std::int16_t* x, std::int16_t* y) {
    // A read is the program waiting for a click: command keys are taken here.
    platform::ClickWait click_wait;
    platform::input_pump();
    // Nothing new since the last read: give the processor away until input comes.
    if (g_changes.empty() && !g_news) platform::input_wait();
    if (platform::input_quit_requested()) platform::input_quit_program();
    g_news = false;
    if (!g_changes.empty()) {
        ButtonChange change = g_changes.front();
        g_changes.pop_front();
        *buttons = change.buttons;
        *x = change.x;
        *y = change.y;
        g_news = !g_changes.empty();
        return;
    }
    *buttons = g_buttons;
    *x = g_x;
    *y = g_y;
}

void mouse_set_position(std::int16_t x, std::int16_t y) {
    g_x = hold(x, g_xmin, g_xmax);
    g_y = hold(y, g_ymin, g_ymax);
    g_news = true;
    if (platform::Backend* b = platform::backend()) b->warp_pointer(g_x, g_y);
    platform::device_hooks().pointer_placed.publish(g_x, g_y);
}

void mouse_set_xrange(std::int16_t min, std::int16_t max) {
    g_xmin = std::min(min, max);
    g_xmax = std::max(min, max);
    g_x = hold(g_x, g_xmin, g_xmax);
}

void mouse_set_yrange(std::int16_t min, std::int16_t max) {
    g_ymin = std::min(min, max);
    g_ymax = std::max(min, max);
    g_y = hold(g_y, g_ymin, g_ymax);
}

namespace platform {

int mouse_visibility_counter() { return g_counter; }
bool mouse_visible() { return g_counter == 0; }

void mouse_get_ranges(std::int16_t* xmin, std::int16_t* xmax, std::int16_t* ymin, std::int16_t* ymax) {
    *xmin = g_xmin;
    *xmax = g_xmax;
    *ymin = g_ymin;
    *ymax = g_ymax;
}

void mouse_driver_motion(std::int16_t x, std::int16_t y) {
    g_x = hold(x, g_xmin, g_xmax);
    g_y = hold(y, g_ymin, g_ymax);
    g_news = true;
}

void mouse_driver_buttons(std::uint8_t buttons, std::int16_t x, std::int16_t y) {
    mouse_driver_motion(x, y);
    g_buttons = buttons & 0x03;
    if (g_changes.size() == kMaxChanges) g_changes.pop_front();
    g_changes.push_back({g_buttons, g_x, g_y});
}

void mouse_driver_reset() {
    g_counter = -1;
    g_x = 320;
    g_y = 240;
    g_buttons = 0;
    g_xmin = 0;
    g_xmax = kScreenWidth - 1;
    g_ymin = 0;
    g_ymax = kScreenHeight - 1;
    g_changes.clear();
    g_news = false;
}

}  // namespace platform
