// The graphics device: drawing colour, fill colour and viewport as persistent
// state, and every operation the program uses, drawn into the frame in memory.
// Whatever falls off the screen is dropped, whatever the viewport says.
#include "dos/graphics.h"

#include "dos/frame.h"
#include "format/font8x8.h"
#include "dos/backend.h"
#include "dos/hooks.h"

#include <cstring>
#include <string>

namespace platform {

namespace device {

// Rows must stay contiguous: frame() hands out only the address of row 0, and pixel (x, y) lies y
// * kScreenWidth + x further on.
Pixel g_frame[kScreenHeight][kScreenWidth];
// Starts true so that the first check finds a frame to show.
bool g_dirty = true;
// Copies of the left and top of g_view; change them only through set_view, which keeps both in
// step.
int g_view_left = 0, g_view_top = 0;

}  // namespace device

using device::g_dirty;
using device::g_frame;
using device::plot;

namespace {

bool g_on = false;
int g_result = grNoInitGraph;
std::string g_error;
int g_color = WHITE;
int g_fill_color = WHITE;
// Corners are inclusive and in screen coordinates, hence 639 and 479 for the whole screen.
struct Viewport { int left, top, right, bottom; } g_view = {0, 0, kScreenWidth - 1, kScreenHeight - 1};

void set_view(const Viewport& view) {
    g_view = view;
    device::g_view_left = view.left;
    device::g_view_top = view.top;
}

bool on_screen(int px, int py) {
    return px >= 0 && py >= 0 && px < kScreenWidth && py < kScreenHeight;
}

// Both ends are drawn; x1 > x2 draws nothing, so callers order them first.
void hline(int x1, int x2, int py, int colour) {
    for (int px = x1; px <= x2; ++px) plot(px, py, colour);
}

void vline(int px, int y1, int y2, int colour) {
    for (int py = y1; py <= y2; ++py) plot(px, py, colour);
}

}  // namespace

const std::uint8_t* frame() { return device::frame_row(0); }
std::uint8_t* frame_for_writing() { g_dirty = true; return device::frame_row(0); }
bool frame_dirty() { return g_dirty; }
void mark_frame_shown() { g_dirty = false; }
void mark_frame_dirty() { g_dirty = true; }

void draw_text(int left, int top, const char* text, int colour) {
    sdfformat::for_each_ink_pixel(left, top, text, [colour](int px, int py) { plot(px, py, colour); });
}

// Does not reach the backend. With g_on false a later closegraph returns early, so an open display
// has to be closed before this.
void graphics_reset() {
    std::memset(g_frame, 0, sizeof g_frame);
    g_dirty = true;
    g_on = false;
    g_result = grNoInitGraph;
    g_error.clear();
    g_color = WHITE;
    g_fill_color = WHITE;
    set_view({0, 0, kScreenWidth - 1, kScreenHeight - 1});
}

}  // namespace platform

using namespace platform;

void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* /*driver_path*/) {
    // Only the one mode the program asks for exists: VGA, 640 x 480, 16 colours.
    if (*graphdriver != VGA || *graphmode != VGAHI) {
        g_result = grInvalidMode;
        g_error = "Invalid graphics mode";
        return;
    }
    Backend* b = backend();
    std::string error;
    // The null test comes first, and the error text below relies on it. A failure leaves frame,
    // colours, viewport and g_on as they were.
    if (b == nullptr || !b->open_display("pembol", error)) {
        g_result = grNotDetected;
        g_error = b == nullptr ? std::string("no display backend") : error;
        return;
    }
    std::memset(g_frame, 0, sizeof g_frame);
    g_dirty = true;
    g_on = true;
    g_result = grOk;
    g_color = WHITE;
    g_fill_color = WHITE;
    set_view({0, 0, kScreenWidth - 1, kScreenHeight - 1});
}

int graphresult() { return g_result; }

const char* grapherrormsg(int errorcode) {
    if (errorcode == grOk) return "No error";
    // The stored text belongs to the latest failure only, so the code must match. The pointer
    // lasts until g_error next changes.
    if (errorcode == g_result && !g_error.empty()) return g_error.c_str();
    switch (errorcode) {
        case grNoInitGraph: return "Graphics not initialized";
        case grNotDetected: return "Graphics hardware not detected";
        case grInvalidMode: return "Invalid graphics mode";
        default: return "Unknown graphics error";
    }
}

void closegraph() {
    if (!g_on) return;
    g_on = false;
    if (Backend* b = backend()) b->close_display();
}

namespace platform {
bool graphics_on() { return g_on; }
int current_color() { return g_color; }
int current_fill_color() { return g_fill_color; }
}  // namespace platform

void setcolor(int colour) { g_color = colour; }

void setfillstyle(int /*pattern*/, int colour) { g_fill_color = colour; }

// Corners may come in any order. With the viewport's left at 100, x values 50 and 20 are swapped
// to 20 and 50, then drawn at 120 and 150.
void rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left += g_view.left; right += g_view.left;
    top += g_view.top; bottom += g_view.top;
    hline(left, right, top, g_color);
    hline(left, right, bottom, g_color);
    vline(left, top, bottom, g_color);
    vline(right, top, bottom, g_color);
}

void floodfill(int sx, int sy, int border) {
    sx += g_view.left;
    sy += g_view.top;
    if (!on_screen(sx, sy)) return;
    // Needed because fill_region also queues the row above the seed without testing the seed
    // itself: a seed on the border would fill the area above it.
    if (device::frame_row(sy)[sx] == border) return;
    // Unlike a pixel, a fill in a colour outside 0 to 15 (16, before any pick) paints white.
    int colour = (g_fill_color >= 0 && g_fill_color <= 15) ? g_fill_color : WHITE;
    device::fill_region(sx, sy, border, colour);
}

// Off the screen the answer is 0, the same as BLACK.
unsigned getpixel(int px, int py) {
    px += g_view.left;
    py += g_view.top;
    return on_screen(px, py) ? device::frame_row(py)[px] : 0u;
}

void outtextxy(int px, int py, const char* text) {
    draw_text(px + g_view.left, py + g_view.top, text, g_color);
}

void setviewport(int left, int top, int right, int bottom, int /*clip*/) {
    set_view({left, top, right, bottom});
}

void clearviewport() {
    for (int py = g_view.top; py <= g_view.bottom; ++py) hline(g_view.left, g_view.right, py, BLACK);
    // Hooks hear of a clear only when it covered the whole screen: a viewport ending at column 638
    // is blackened without notice.
    if (g_view.left <= 0 && g_view.top <= 0 && g_view.right >= kScreenWidth - 1 && g_view.bottom >= kScreenHeight - 1)
        device_hooks().screen_cleared.publish();
}
