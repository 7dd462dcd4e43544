// The graphics device as the program sees it: the operations it draws with, on
// one 640 x 480 frame of colour indexes (0 to 15, the EGA/VGA default palette)
// that the device owns. Drawing goes into memory; the backend in use shows the
// frame (backends and the platform reach it through dos/frame.h).
#pragma once

#include <cstdint>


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

void setcolor(int color);
void setfillstyle(int pattern, int color);

void rectangle(int left, int top, int right, int bottom);
// Fills every pixel reachable from the seed through its four neighbours that
// does not have the border colour, up to the screen edge. A seed that has the
// border colour fills nothing. A fill colour outside 0 to 15 paints white.
void floodfill(int x, int y, int border);
unsigned getpixel(int x, int y);
void outtextxy(int x, int y, const char* text);
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();

#include "dos/device_inline.h"  // putpixel, inline
