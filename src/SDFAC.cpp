// The page decoder: run bytes (high nibble length, low nibble colour) from the
// data start, 32000 pixels to a page, keeping only the last page decoded.
//
// Decoding page kat means decoding pages 0 to kat from the first data byte.
// When the page asked for lies beyond the one the decode before left in per
// (same picture, the renderer walking on), the decode goes on from where that
// one stopped: decoding again from the data start would pass through exactly
// the same state there, so the pages come out the same at a fraction of the cost.
#include "SDFAC.h"

#include <cstring>

#include "GLOBALS.h"
#include "platform/dosfile.h"

namespace {

// Reads the next block of run bytes. A short read stores what it got and keeps
// the rest of the buffer as it was; returns whether the file was used up.
bool read_block() {
    std::size_t got = dos_fread(sdf.ak, read_size, ac);
    return got < static_cast<std::size_t>(read_size);
}

}  // namespace

void sdfac() {
    if (sonkat >= 0 && kat > sonkat) {
        // Go on after page sonkat: ii, zz, the read buffer, the file position
        // and the used-up state are as that decode left them.
        geckat = static_cast<std::int16_t>(kat - sonkat);
        if (bitti != 0) {
            // The decode before found that no pixel follows: every later page is black.
            ig = 0;
            std::memset(per.ak, 0, page_size);
            geckat = 0;
            sonkat = kat;
            return;
        }
    } else {
        geckat = static_cast<std::int16_t>(kat + 1);
        ii = 0;
        // A data start the file cannot seek to (negative) reads nothing, like one past the end.
        if (dos_fseek_set(ac, sdfinfo.databas) != 0) dos_fseek_end(ac);
        tukendi = read_block() ? 1 : 0;
        zz = 0;
        // Once the file is used up the buffer never changes again; if a whole pass
        // over it then yields no pixel, no page can ever fill, and decoding stops.
        bosbayt = 0;
        bitti = 0;
        sonkat = -1;
        if (geckat <= 0) return;
    }
    while (geckat > 0) {
        ig = 0;
        // Where in this page the current pass over the used-up buffer began
        // (-1: not in this page, or not known).
        turbas = (tukendi != 0 && ii == 0 && zz == 0) ? 0 : -1;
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
                bosbayt = produced ? 0 : bosbayt + 1;
            }
            if (ig > page_size - 1) geckat -= 1;
            if (ii > read_size - 1) {
                if (tukendi == 0) {
                    tukendi = read_block() ? 1 : 0;
                    bosbayt = 0;  // count passes over the final buffer only
                } else {
                    read_block();
                    // A whole pass over the unchanging buffer ends here, back at
                    // its first byte: the passes that follow give the same
                    // pixels again. Copy as many whole passes as fit while the
                    // page stays one pixel short, so that the page still ends
                    // on the very run byte the byte-by-byte walk ends on.
                    if (turbas >= 0 && ig > turbas && ig < page_size) {
                        std::int32_t tur = ig - turbas;
                        std::int32_t kopya = (page_size - 1 - ig) / tur * tur;
                        for (std::int32_t k = 0; k < kopya; ++k) per.ak[ig + k] = per.ak[ig + k - tur];
                        ig += kopya;
                    }
                }
                ii = 0;
                if (tukendi != 0) turbas = ig;
            }
            if (tukendi != 0 && bosbayt > read_size) {
                // The rest of the picture holds no pixels: it shows black.
                if (geckat > 1) ig = 0;
                std::memset(per.ak + ig, 0, page_size - ig);
                geckat = 0;
                bitti = 1;
                sonkat = kat;
                return;
            }
        }
    }
    sonkat = kat;
}
