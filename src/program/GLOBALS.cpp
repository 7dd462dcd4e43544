// Definitions and start values of the program-wide state.
#include "GLOBALS.h"

#include <cstddef>
#include <cstring>

#include "format/picture.h"

using namespace pembol;

// The header record read straight from the file must lie as the picture
// format places its fields.
static_assert(offsetof(SDFFILEHEADER, kunye) == sdfformat::offset::kunye &&
              offsetof(SDFFILEHEADER, ureten) == sdfformat::offset::ureten &&
              offsetof(SDFFILEHEADER, kod) == sdfformat::offset::kod &&
              offsetof(SDFFILEHEADER, oran) == sdfformat::offset::oran &&
              offsetof(SDFFILEHEADER, xlong) == sdfformat::offset::xlong &&
              offsetof(SDFFILEHEADER, ylong) == sdfformat::offset::ylong &&
              offsetof(SDFFILEHEADER, renkbit) == sdfformat::offset::renkbit &&
              offsetof(SDFFILEHEADER, databas) == sdfformat::offset::databas &&
              offsetof(SDFFILEHEADER, acikla) == sdfformat::offset::acikla &&
              offsetof(SDFFILEHEADER, anarenk) == sdfformat::offset::anarenk &&
              sizeof(SDFFILEHEADER) == sdfformat::kHeaderSize,
              "the header record does not match the picture format");

namespace pembol {

// Statics without an initializer start at zero, so only kontrol and sonkat below need a value
// written out.
std::int16_t GraphDriver, GraphMode, ErrorCode;
char fit[fit_size];
std::int16_t cik, color;
std::int16_t x, y, z, gz;
// With 0 here mousedon would take neither branch and return at once, so isle would act on the same
// x and y again and again.
std::int16_t kontrol = 1;

std::FILE* ac;
SDFFILEHEADER sdfinfo;
grafik per;
sdfak sdf;
std::int16_t kat, geckat;
std::int32_t ii, ig;
std::int16_t zz, tek, renk;
std::int32_t i;
std::int16_t maxx, axx, ayy;
// A sonkat of 0 would claim that page 0 is already decoded, and sdfac asked for page 1 would
// resume from a decode that never ran.
std::int16_t sonkat = -1, tukendi, bitti;
std::int32_t bosbayt;

std::int16_t sayac, dosyasira, disdosya;
std::int16_t sol, ust, sag, alt, geciciy;

}  // namespace pembol

// A variable added above needs its line here too. The index tables private to SDFAC.cpp can stay
// stale: sonkat -1 forces a fresh decode, which rebuilds them before use.
void pembol_reset() {
    GraphDriver = GraphMode = ErrorCode = 0;
    std::memset(fit, 0, sizeof fit);
    // cik is 2 after a quit; left so, the next pembol_main would skip its loop.
    cik = color = 0;
    x = y = z = gz = 0;
    kontrol = 1;
    // dosyaac closes any non-null ac, so a stale pointer would be closed again.
    ac = nullptr;
    std::memset(&sdfinfo, 0, sizeof sdfinfo);
    std::memset(&per, 0, sizeof per);
    std::memset(&sdf, 0, sizeof sdf);
    kat = geckat = 0;
    ii = ig = 0;
    zz = tek = renk = 0;
    i = 0;
    maxx = axx = ayy = 0;
    sonkat = -1;
    tukendi = bitti = 0;
    bosbayt = 0;
    sayac = dosyasira = disdosya = 0;
    sol = ust = sag = alt = geciciy = 0;
}
