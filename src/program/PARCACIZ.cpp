// The renderer walks its rectangle row by row through the pages of the picture,
// having the decoder produce each page it needs in turn.
#include "PARCACIZ.h"

#include "GLOBALS.h"
#include "SDFAC.h"
#include "dos/graphics.h"

using namespace pembol;

void parcaciz(std::int32_t parsol, std::int32_t parust, std::int32_t parsag, std::int32_t paralt,
              std::int32_t konaxx, std::int32_t konayy, std::int32_t orank) {
    std::int32_t parsages = parsag - parsol;
    kat = 0;
    std::int32_t buyuk = 1;
    if (orank > 4) {
        buyuk = orank / 4;
        orank = 4;
    }
    std::int32_t s = 4 / orank;
    maxx = static_cast<std::int16_t>(sdfinfo.xlong & 0xFFFF);
    i = parust * maxx + parsol;
    std::int32_t R = konaxx + buyuk * ((parsag - parsol) / s);
    std::int32_t B = konayy + buyuk * ((paralt - parust) / s);
    ayy = static_cast<std::int16_t>(konayy);
    while (i > page_size - 1) {
        kat += 1;
        i -= page_size;
    }
    axx = static_cast<std::int16_t>(konaxx);
    while (ayy < B) {
        sdfac();
        if (i >= page_size) i -= page_size;
        while (ayy < B && i < page_size) {
            // A negative row length walks below the page; such pixels are not drawn.
            if (i >= 0) {
                const int renk_i = per.ak[i];  // one read a source pixel, however many screen pixels it covers
                for (std::int32_t buyx = 0; buyx < buyuk; ++buyx)
                    for (std::int32_t buyy = 0; buyy < buyuk; ++buyy)
                        putpixel(axx + buyx, ayy + buyy, renk_i);
            }
            i += s;
            axx = static_cast<std::int16_t>(axx + buyuk);
            if (axx > R - buyuk) {
                ayy = static_cast<std::int16_t>(ayy + buyuk);
                axx = static_cast<std::int16_t>(konaxx);
                i += s * maxx - parsages;
            }
        }
        kat += 1;
    }
}
