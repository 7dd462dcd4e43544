// The colouring screen: the picture at double size over the top 400 rows, the
// colour bar below it, and the click loop that picks colours, fills regions,
// wipes the colouring and quits.
#include "PEMBOL.h"

#include <cstring>

#include "DOSACSDF.h"
#include "GLOBALS.h"
#include "MOUSE.h"
#include "PARCACIZ.h"
#include "graphics/graphics.h"
#include "platform/console.h"
#include "platform/dosexit.h"
#include "platform/dosfile.h"

int pembol_main() {
    GraphDriver = VGA;
    GraphMode = VGAHI;
    initgraph(&GraphDriver, &GraphMode, "");
    ErrorCode = static_cast<std::int16_t>(graphresult());
    if (ErrorCode != grOk) {
        con_printf(" Graphics System Error: %s\n", grapherrormsg(ErrorCode));
        con_getch();
        dos_exit(1);
    }
    sayac = 0;
    dosyasira = 0;
    while (cik < 2) {
        std::strcpy(fit, "default.sdf");
        isle();
    }
    dos_fcloseall();
    closegraph();
    return 0;
}

void resimciz(const char* fil) {
    dosyaac(fil);
    mousesil();
    parcaciz(0, 0, 320, 200, 0, 0, 8);
    setcolor(BLACK);
    // The right side lies off the screen; the screen edge closes the picture there.
    rectangle(0, 0, 640, 399);
    mouseaktif();
}

void menucizimi() {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, GREEN);
    rectangle(0, 401, 639, 479);
    floodfill(5, 405, WHITE);

    setcolor(BLACK);
    color = 1;
    for (int left = 40; left < 400; left += 25) {
        rectangle(left, 420, left + 25, 470);
        setfillstyle(SOLID_FILL, color);
        floodfill(left + 2, 422, BLACK);
        color += 1;
    }

    setfillstyle(SOLID_FILL, YELLOW);
    rectangle(1, 410, 35, 470);
    floodfill(5, 415, BLACK);

    rectangle(430, 410, 495, 470);
    floodfill(435, 415, BLACK);
    outtextxy(440, 440, "SIL");

    rectangle(500, 410, 565, 470);
    floodfill(505, 415, BLACK);
    outtextxy(510, 440, "RESIM ");
    outtextxy(520, 450, "SEC");

    rectangle(570, 410, 635, 470);
    floodfill(575, 415, BLACK);
    outtextxy(580, 440, "CIK");

    setcolor(BLACK);
    rectangle(0, 401, 639, 479);
    setfillstyle(SOLID_FILL, GREEN);
    floodfill(5, 405, BLACK);

    setcolor(WHITE);
    mousekoy(320, 220);
    mouseaktif();
    // The fill colour is left green while `color` is 16: until the first pick,
    // picture clicks fill green and the current-colour box stays yellow.
}

void isle() {
    resimciz(fit);
    menucizimi();
    while (cik < 2) {
        mousedon(0);
        // Each test below sees x and y as the one before left them; a match does
        // not skip the tests after it.
        if (y > 400) {
            if (x > 40 && x < 420) {
                mousesil();
                // On a black line the colour stays; on the green around the swatches it is green.
                if (getpixel(x, y) != BLACK) color = static_cast<std::int16_t>(getpixel(x, y));
                setfillstyle(SOLID_FILL, color);
                floodfill(5, 415, BLACK);
                mouseaktif();
            }
            if (x > 430 && x < 490) resimciz(fit);
            if (x > 500 && x < 560) {
                // The picture chooser is wired here.
            }
            if (x > 570) cik = 2;
        }
        if (y < 400) {
            mousesil();
            floodfill(x, y, BLACK);
            mouseaktif();
        }
    }
}
