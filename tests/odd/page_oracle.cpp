// The deliberate independent oracle of the page decoder and renderer: the
// original byte-by-byte algorithm, restarting at the data start for every page.
// It is slow on purpose; never deduplicate it with the program's code.
#include "page_oracle.h"

#include <cstdio>
#include <cstring>

#include "program/GLOBALS.h"
#include "dos/graphics.h"

namespace oracle {

namespace {

bool read_block() {
    std::size_t got = std::fread(sdf.ak, 1, read_size, ac);
    return got < static_cast<std::size_t>(read_size);
}

}  // namespace

void sdfac() {
    geckat = static_cast<std::int16_t>(kat + 1);
    ii = 0;
    if (std::fseek(ac, sdfinfo.databas, SEEK_SET) != 0) std::fseek(ac, 0, SEEK_END);
    bool used_up = read_block();
    zz = 0;
    // The end rule: once the file is used up, more than one whole pass over the
    // unchanging buffer without a pixel means no page can fill; the rest is black.
    std::int32_t bytes_without_pixel = 0;
    while (geckat > 0) {
        ig = 0;
        while (ig < page_size) {
            tek = static_cast<std::int16_t>(sdf.ak[ii] / 16);
            renk = static_cast<std::int16_t>(sdf.ak[ii] - 16 * tek);
            bool produced = false;
            while (zz < tek && ig < page_size) {
                per.ak[ig] = static_cast<std::uint8_t>(renk);
                ig += 1;
                zz += 1;
                produced = true;
            }
            if (zz >= tek) {
                ii += 1;
                zz = 0;
                bytes_without_pixel = produced ? 0 : bytes_without_pixel + 1;
            }
            if (ig > page_size - 1) geckat -= 1;
            if (ii > read_size - 1) {
                if (!used_up) {
                    used_up = read_block();
                    bytes_without_pixel = 0;
                } else {
                    read_block();
                }
                ii = 0;
            }
            if (used_up && bytes_without_pixel > read_size) {
                if (geckat > 1) ig = 0;
                std::memset(per.ak + ig, 0, page_size - ig);
                geckat = 0;
                return;
            }
        }
    }
}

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
        oracle::sdfac();
        if (i >= page_size) i -= page_size;
        while (ayy < B && i < page_size) {
            if (i >= 0) {
                for (std::int32_t buyx = 0; buyx < buyuk; ++buyx)
                    for (std::int32_t buyy = 0; buyy < buyuk; ++buyy)
                        putpixel(axx + buyx, ayy + buyy, per.ak[i]);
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

}  // namespace oracle
