// The graphics device: the operations the program draws with, on one 640 x 480
// frame of colour indexes (0 to 15, the EGA/VGA default palette) that this layer
// owns. Drawing goes into memory; the backend in use shows the frame.
#pragma once

#include <cstdint>

#include "../platform/backend.h"

enum graphics_errors {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grInvalidMode = -10,
};

enum graphics_drivers { VGA = 9 };
enum graphics_modes { VGAHI = 2 };
enum fill_patterns { SOLID_FILL = 1 };
enum colors { BLACK = 0, GREEN = 2, YELLOW = 14, WHITE = 15 };

// Opens the display through the backend. Afterwards graphics mode is on, the
// screen black, the viewport the whole screen, the drawing colour white.
void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* driver_path);
// The result of the last initgraph: grOk or a negative code.
int graphresult();
// A text naming the failure for a code from graphresult.
const char* grapherrormsg(int errorcode);
void closegraph();
bool graphics_on();

void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
int getfillcolor();

void rectangle(int left, int top, int right, int bottom);
// Fills every pixel reachable from the seed through its four neighbours that
// does not have the border colour, up to the screen edge. A seed that has the
// border colour fills nothing. A fill colour outside 0 to 15 paints white.
void floodfill(int x, int y, int border);
unsigned getpixel(int x, int y);
void outtextxy(int x, int y, const char* text);
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();

namespace platform {

constexpr int kFontWidth = 8;
constexpr int kFontHeight = 8;
constexpr int kFontFirst = 32;   // the font covers printable ASCII, 32 to 126
constexpr int kFontLast = 126;
// Rows of a glyph, top first; bit 7 is the leftmost pixel.
extern const std::uint8_t font8x8[kFontLast - kFontFirst + 1][kFontHeight];

extern const Rgb ega_palette[16];

// The frame, row by row; and whether it changed since it was last shown.
const std::uint8_t* frame();
std::uint8_t* frame_for_writing();  // for tests that set up a screen directly
bool frame_dirty();
void mark_frame_shown();
void mark_frame_dirty();
// Draws one text at a screen position in a given colour (used by the console).
void draw_text(int x, int y, const char* text, int color);
void graphics_reset();

}  // namespace platform

#include "device_inline.h"  // putpixel, inline
