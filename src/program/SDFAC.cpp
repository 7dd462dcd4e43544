// The page decoder: run bytes (high nibble length, low nibble colour) from the
// data start, 32000 pixels to a page, keeping only the last page decoded.
//
// Decoding page kat means decoding pages 0 to kat from the first data byte.
// When the page asked for lies beyond the one the decode before left in per
// (same picture, the renderer walking on), the decode goes on from where that
// one stopped: decoding again from the data start would pass through exactly
// the same state there, so the pages come out the same at a fraction of the cost.
#include "SDFAC.h"

#include <algorithm>
#include <cstring>

#include "GLOBALS.h"
#include "dos/dosfile.h"

using namespace pembol;

namespace {

// Reads the next block of run bytes. A short read stores what it got and keeps
// the rest of the buffer as it was; returns whether the file was used up.
bool read_block() {
    std::size_t got = dos_fread(sdf.ak, read_size, ac);
    return got < static_cast<std::size_t>(read_size);
}

// Once the file is used up, the buffer is walked round and round unchanged.
// Which of its run bytes give pixels (in buffer order), and how many pixels one
// whole pass over it gives; made when the file is found used up.
std::int16_t uretken[read_size];
std::int32_t uretkensay;  // entries in uretken
std::int32_t turpiksel;   // pixels of one pass

void index_final_buffer() {
    uretkensay = 0;
    turpiksel = 0;
    for (std::int32_t b = 0; b < read_size; ++b) {
        if (sdf.ak[b] >= 16) {
            uretken[uretkensay++] = static_cast<std::int16_t>(b);
            turpiksel += sdf.ak[b] / 16;
        }
    }
}

// Fills the page from ig to its end from the used-up buffer, one run at a time
// and skipping the runs of length 0, and leaves ii, zz, tek and renk as the
// byte-by-byte walk leaves them on the page's last pixel. Each whole pass gives
// the same pixels as the one before: once one whole pass lies in the page, as
// many more as fit while the page stays at least one pixel short are copied,
// and the walk ends the page.
void fill_from_passes() {
    // The first byte at or after ii that gives pixels.
    std::int32_t k = static_cast<std::int32_t>(std::lower_bound(uretken, uretken + uretkensay, ii) - uretken);
    std::int32_t pass_start = (ii == 0 && zz == 0) ? ig : -1;
    auto back_to_first_byte = [&] {
        read_block();  // reads nothing: the file is used up
        ii = 0;
        k = 0;
        if (pass_start >= 0) {
            std::int32_t left = (page_size - 1 - ig) / turpiksel * turpiksel;
            while (left > 0) {
                std::int32_t n = std::min(left, ig - pass_start);
                std::memcpy(per.ak + ig, per.ak + pass_start, static_cast<std::size_t>(n));
                ig += n;
                left -= n;
            }
        }
        pass_start = ig;
    };
    while (ig < page_size) {
        if (k == uretkensay) {
            // The rest of the pass gives no pixel.
            back_to_first_byte();
            continue;
        }
        std::int32_t b = uretken[k];
        tek = static_cast<std::int16_t>(sdf.ak[b] / 16);
        renk = static_cast<std::int16_t>(sdf.ak[b] - 16 * tek);
        std::int32_t n = std::min<std::int32_t>(tek - zz, page_size - ig);
        std::memset(per.ak + ig, renk, static_cast<std::size_t>(n));
        ig += n;
        zz = static_cast<std::int16_t>(zz + n);
        if (zz >= tek) {
            zz = 0;
            bosbayt = 0;
            ii = b + 1;
            k += 1;
            if (ii > read_size - 1) back_to_first_byte();
        } else {
            ii = b;
        }
    }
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
        if (tukendi != 0) index_final_buffer();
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
        while (ig < page_size) {
            if (tukendi != 0 && turpiksel > 0) {
                fill_from_passes();
                geckat -= 1;
                break;
            }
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
                    if (tukendi != 0) index_final_buffer();
                    bosbayt = 0;  // count passes over the final buffer only
                } else {
                    read_block();
                }
                ii = 0;
            }
            if (tukendi != 0 && bosbayt > read_size) {
                // The rest of the picture holds no pixels: it shows black.
                // Short of the page asked for: none of it was decoded, so all of it is black.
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
