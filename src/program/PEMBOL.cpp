// The colouring screen: the picture at double size over the top 400 rows, the
// colour bar below it, and the click loop that picks colours, fills regions,
// wipes the colouring and quits; the picture chooser with its preview.
#include "PEMBOL.h"

#include <cstring>

#include "CERCEVE.h"
#include "DOSACSDF.h"
#include "DOSYAADI.h"
#include "GLOBALS.h"
#include "MOUSE.h"
#include "PARCACIZ.h"
#include "dos/graphics.h"
#include "dos/console.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"

using namespace pembol;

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
                // The chooser leaves x = -1, so the tests after this one match nothing.
                parsec3();
                resimciz(fit);
                menucizimi();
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

void parsec3() {
    dosyaac("menu1.mnu");
    mousesil();
    clearviewport();  // the viewport is the whole screen here
    setcolor(WHITE);
    sol = 20;
    ust = 240;
    sag = 120;
    alt = 255;
    sayac = 0;
    parcaciz(0, 100, 70, 150, 0, 220, 16);
    parcaciz(75, 100, 132, 122, 290, 400, 8);
    // A click on the first row, as if the user made it: lists the first nine
    // files, boxes and previews the first.
    x = 200;
    y = 255;
    ust = 240;
    resimsec();
    mousekoy(260, 265);
    mouseaktif();
    bool back = false;
    while (!back) {
        mouseaktif();
        mousedon(1);
        if (x < 260 && y > 220 && y < 400) resimsec();
        if (x > 290 && x < 400 && y > 400 && y < 450) {
            x = -1;  // so that the colouring loop's tests for this click match nothing
            back = true;
        }
    }
    mousesil();
    clearviewport();
}

void resimsec() {
    mousesil();
    temiz(20, 240, 180, 400);
    // The arrows move the box with the list, so the selected file stays the
    // same; the up arrow stops at sayac 1 (entry 0 comes back only on a new
    // entry to the chooser) and the lowest position leaves the ninth row empty.
    if (y > 237 && y < 316 && x > 210 && sayac > 1) {
        sayac -= 1;
        ust += 15;
        alt += 15;
    }
    if (y > 315 && x > 210 && sayac < disdosya - 9) {
        sayac += 1;
        ust -= 15;
        alt -= 15;
    }
    if (x < 210) {
        if (y > ust && y < disdosya * 15 + 225) {
            geciciy = static_cast<std::int16_t>((y - ust) / 15);
            ust = static_cast<std::int16_t>(ust + 15 * geciciy + 15);
            alt = static_cast<std::int16_t>(ust + 15);
        }
        if (y > 230 && y < ust) {
            geciciy = static_cast<std::int16_t>((ust - y) / 15);
            ust = static_cast<std::int16_t>(ust - (15 * geciciy + 15));
            alt = static_cast<std::int16_t>(ust + 15);
        }
    }
    dosyasira = static_cast<std::int16_t>((ust - 240) / 15 + sayac);
    // Mended: the list once took only the low 8 bits of the index, so from
    // entry 256 on the box moved but the first file was chosen. It takes the
    // whole index now, and every listed entry can be chosen.
    dosyaadi(sayac, dosyasira);
    if (ust > 230 && ust < 375) {
        cerceve2(sol, ust, sag, alt);
        if (x < 210) ornekciz();
    }
    mouseaktif();
}

void cerceve2(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_) {
    rectangle(sol_, ust_, sag_, alt_);
}

void temiz(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_) {
    mousesil();
    setviewport(sol_, ust_, sag_, alt_, 0);
    clearviewport();
    mouseaktif();
    setviewport(0, 0, 639, 479, 0);
}

void ornekciz() {
    temiz(0, 0, 320, 22);
    cerceve(2, 2, 320, 15);
    // The title is cut at the cleared strip's edge (x 320, 25 characters from
    // x 120), so that a long name leaves no tail behind a shorter one.
    outtext_cut(120, 5, fit, (320 - 120) / 8);
    cerceve(2, 22, 320, 200);
    dosyaac(fit);
    // Not blanked first: the new picture overwrites the old one pixel for pixel.
    parcaciz(0, 0, 320, 200, 2, 23, 4);
}
