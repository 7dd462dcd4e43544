// The program's state: every program-wide variable, declared here once and
// defined once in GLOBALS.cpp, grouped under the file that owns it. Counters,
// coordinates and flags are signed 16-bit; file offsets, picture pixel indexes
// and the renderer's walk are signed 32-bit. They live in namespace pembol,
// which the program's own files open with a using-directive; everything else
// names them as pembol::x, so that no one else's x is the program's.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>

static_assert(std::endian::native == std::endian::little,
              "picture headers are read straight into memory: little-endian only");

namespace pembol {

// ---- PEMBOL: start-up and the colouring screen

// Graphics driver and mode asked for (VGA, 640 x 480 x 16), set by pembol_main
// before initgraph; ErrorCode holds graphresult's answer, read once right after.
extern std::int16_t GraphDriver, GraphMode, ErrorCode;

// The current picture's file name, NUL-terminated. pembol_main sets it to
// "default.sdf"; the file list (DOSYAADI) sets it to the chosen name; resimciz
// (the colouring screen) and ornekciz (the preview) open it.
constexpr int fit_size = 40;
extern char fit[fit_size];

// The quit flag: 0 at start; the click loop sets it to 2 at "CIK", which ends
// the loop in isle and in pembol_main.
extern std::int16_t cik;
// The colour handed to the fill at every pick in the swatch row (isle). The
// bar drawing (menucizimi) uses it as its swatch counter and leaves it at 16.
extern std::int16_t color;

// ---- MOUSE: the pointer module

// The last click's position, set by mousedon (and tusla); the screens compare
// it with their zones, and the chooser also writes it to simulate a click
// (parsec3) and to end its loop (x = -1).
extern std::int16_t x, y;
// Scratch state of the click wait (MOUSE only): z, the button state recorded
// with the last click (bit 0 left, bit 1 right; 1 Space, 2 Enter in keyboard
// mode); gz, the latest button state read from the driver.
extern std::int16_t z, gz;
// Input mode, read by mousedon: 1 mouse, 2 keyboard. The program itself never
// sets it; the book's wiring (book/start.h) sets 2 when the app starts it in
// keyboard mode, else it stays 1, the mouse.
extern std::int16_t kontrol;

// ---- DOSACSDF, SDFAC, PARCACIZ: picture files

// A picture file's 102-byte header, laid out as on disk (little-endian, no
// gaps). dosyaac reads it straight into `sdfinfo`; only xlong (its low 16 bits
// are the row length) and databas (where the run bytes start) are used.
#pragma pack(push, 1)
struct SDFFILEHEADER {
    std::int32_t kunye;       // tag of the file
    char ureten[15];          // producer text
    std::uint8_t kod;         // code
    std::uint8_t oran;        // ratio
    std::int32_t xlong;       // width in pixels: the row length
    std::int32_t ylong;       // height in pixels
    std::uint8_t renkbit;     // bits per colour
    std::int32_t databas;     // file offset of the first run byte
    char acikla[20];          // description
    std::uint8_t anarenk[48]; // colour table: kept, never applied
};
#pragma pack(pop)
static_assert(sizeof(SDFFILEHEADER) == 102, "the picture header is 102 bytes on disk");

constexpr std::int32_t page_size = 32000;  // pixels of one decoded page
constexpr std::int32_t read_size = 10000;  // run bytes read from the file at a time
struct grafik { std::uint8_t ak[page_size]; };
struct sdfak { std::uint8_t ak[read_size]; };

// The open picture file: set by dosyaac, which closes the previous one first;
// read by sdfac. Exactly one picture is open at a time.
extern std::FILE* ac;
// The open picture's header: set by dosyaac, read by sdfac (databas) and
// parcaciz (xlong).
extern SDFFILEHEADER sdfinfo;
// The page buffer: one colour index (0 to 15) per pixel of page `kat`, filled
// by sdfac and drawn from by parcaciz.
extern grafik per;
// The read buffer of run bytes, filled by sdfac from the open picture file.
extern sdfak sdf;
// The page the decoder must leave in `per`: set and advanced by parcaciz, read
// by sdfac.
extern std::int16_t kat;
// Scratch state of the decoder (SDFAC only): geckat, the pages still to fill;
// ii, the current run byte in `sdf`; ig, the fill index in `per`; zz, the
// pixels already produced from the current run byte (kept across pages);
// tek and renk, the current run byte's length and colour.
extern std::int16_t geckat;
extern std::int32_t ii, ig;
extern std::int16_t zz, tek, renk;
// Scratch state of the renderer (PARCACIZ only): i, the offset within page
// `kat` of the next source pixel to draw; maxx, the row length (xlong's low
// 16 bits); axx and ayy, the screen position of the next block.
extern std::int32_t i;
extern std::int16_t maxx, axx, ayy;
// Where the last decode stopped, so that a decode of a later page goes on from
// there: set and read by sdfac; dosyaac sets sonkat to -1 for a new picture.
extern std::int16_t sonkat;   // the page it left in per; -1: the next decode starts at the data start
extern std::int16_t tukendi;  // 1 once the file is used up: the read buffer no longer changes
extern std::int16_t bitti;    // 1 when no pixel follows: every later page is black
extern std::int32_t bosbayt;  // run bytes in a row without a pixel since the file was used up

// ---- PEMBOL (chooser) and DOSYAADI: the picture chooser

// The chooser's scroll position (the index of the file in the first row),
// set to 0 by pembol_main and parsec3 and moved by the arrows in resimsec.
extern std::int16_t sayac;
// The selected file's index, worked out by resimsec from the box and the
// scroll position and handed to dosyaadi.
extern std::int16_t dosyasira;
// The number of picture files plus one: set by dosyaadi at every list update,
// read by resimsec's bounds on the next click.
extern std::int16_t disdosya;
// The highlight box around the selected row: sol and sag stay 20 and 120,
// ust is the box's top line on the grid 240 + 15r, alt = ust + 15. Set by
// parsec3, moved by resimsec, which draws the box.
extern std::int16_t sol, ust, sag, alt;
// Scratch value of a list click in resimsec (PEMBOL only): whole rows between
// the click and the box's top line.
extern std::int16_t geciciy;

}  // namespace pembol

// Puts every program-wide variable back to its start value (the open picture
// stream is forgotten, not closed: the file services close their streams).
// Used before each test, and by a backend that starts the program afresh.
void pembol_reset();
