// The program's state: every program-wide variable, declared here once and
// defined once in GLOBALS.cpp. Widths are those of the original 16-bit program.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>

static_assert(std::endian::native == std::endian::little,
              "picture headers are read straight into memory: little-endian only");

// Graphics start-up.
extern std::int16_t GraphDriver, GraphMode, ErrorCode;

// The current picture's file name.
constexpr int fit_size = 40;
extern char fit[fit_size];

// Colouring screen.
extern std::int16_t cik;    // 2 ends the program
extern std::int16_t color;  // colour of the last pick; the bar drawing leaves it at 16

// Pointer module: last click position, button state, mode.
extern std::int16_t x, y;
extern std::int16_t z, gz;
extern std::int16_t kontrol;  // 1 mouse, 2 keyboard

// Picture files.
#pragma pack(push, 1)
struct SDFFILEHEADER {
    std::int32_t kunye;
    char ureten[15];
    std::uint8_t kod;
    std::uint8_t oran;
    std::int32_t xlong;
    std::int32_t ylong;
    std::uint8_t renkbit;
    std::int32_t databas;
    char acikla[20];
    std::uint8_t anarenk[48];
};
#pragma pack(pop)
static_assert(sizeof(SDFFILEHEADER) == 102, "the picture header is 102 bytes on disk");

constexpr std::int32_t page_size = 32000;
constexpr std::int32_t read_size = 10000;
struct grafik { std::uint8_t ak[page_size]; };
struct sdfak { std::uint8_t ak[read_size]; };

extern std::FILE* ac;
extern SDFFILEHEADER sdfinfo;
extern grafik per;
extern sdfak sdf;
extern std::int16_t kat, geckat;
extern std::int32_t ii, ig;
extern std::int16_t zz, tek, renk;
extern std::int32_t i;
extern std::int16_t maxx, axx, ayy;
// Where the last decode stopped, so that a decode of a later page goes on from there.
extern std::int16_t sonkat;   // the page it left in per; -1: the next decode starts at the data start
extern std::int16_t tukendi;  // 1 once the file is used up: the read buffer no longer changes
extern std::int16_t bitti;    // 1 when no pixel follows: every later page is black
extern std::int32_t bosbayt;  // run bytes in a row without a pixel since the file was used up
extern std::int32_t turbas;   // fill index where the current pass over the used-up buffer began

// Picture chooser.
extern std::int16_t sayac, dosyasira, disdosya;
extern std::int16_t sol, ust, sag, alt, geciciy;

// Puts every program-wide variable back to its start value (the open picture
// stream is forgotten, not closed: the file services close their streams).
void pembol_reset();
