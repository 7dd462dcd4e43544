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

// Decodes run bytes from the open file into a page buffer and paints a rectangle from successive
// pages. parcaciz works out which page holds the first source pixel, then calls sdfac for each
// page it needs; sdfac decodes pages 0 to kat over one another in per, so the last one remains.
// Everything passes through the program's global variables, so the file must be open and kat set
// before sdfac runs. read_block reports a short read, after which the buffer's tail still holds
// earlier bytes, and the decoder walks those too.
bool read_block() {
    std::size_t got = std::fread(pembol::sdf.ak, 1, pembol::read_size, pembol::ac);
    return got < static_cast<std::size_t>(pembol::read_size);
}

}  // namespace

void sdfac() {
    pembol::geckat = static_cast<std::int16_t>(pembol::kat + 1);
    pembol::ii = 0;
    // A negative data start makes fseek fail. Going to the end instead makes the first read bring
    // nothing, so what the buffer already held is decoded.
    if (std::fseek(pembol::ac, pembol::sdfinfo.databas, SEEK_SET) != 0) std::fseek(pembol::ac, 0, SEEK_END);
    bool used_up = read_block();
    pembol::zz = 0;
    // The end rule: once the file is used up, more than one whole pass over the
    // unchanging buffer without a pixel means no page can fill; the rest is black.
    std::int32_t bytes_without_pixel = 0;
    while (pembol::geckat > 0) {
        pembol::ig = 0;
        while (pembol::ig < pembol::page_size) {
            // The high four bits are the run length and the low four the colour: 0x53 gives tek 5
            // and renk 3, five pixels of colour 3.
            pembol::tek = static_cast<std::int16_t>(pembol::sdf.ak[pembol::ii] / 16);
            pembol::renk = static_cast<std::int16_t>(pembol::sdf.ak[pembol::ii] - 16 * pembol::tek);
            bool produced = false;
            while (pembol::zz < pembol::tek && pembol::ig < pembol::page_size) {
                pembol::per.ak[pembol::ig] = static_cast<std::uint8_t>(pembol::renk);
                pembol::ig += 1;
                pembol::zz += 1;
                produced = true;
            }
            // A run cut by the page end leaves zz below tek, so ii stays and the next page resumes
            // the same run. A zero-length run comes straight here and only moves ii on.
            if (pembol::zz >= pembol::tek) {
                pembol::ii += 1;
                pembol::zz = 0;
                bytes_without_pixel = produced ? 0 : bytes_without_pixel + 1;
            }
            if (pembol::ig > pembol::page_size - 1) pembol::geckat -= 1;
            if (pembol::ii > pembol::read_size - 1) {
                if (!used_up) {
                    used_up = read_block();
                    bytes_without_pixel = 0;
                } else {
                    read_block();
                }
                pembol::ii = 0;
            }
            if (used_up && bytes_without_pixel > pembol::read_size) {
                // With more pages still due, this one is not the page asked for, so it is blanked
                // whole; on the last page the pixels already decoded stay.
                if (pembol::geckat > 1) pembol::ig = 0;
                std::memset(pembol::per.ak + pembol::ig, 0, pembol::page_size - pembol::ig);
                pembol::geckat = 0;
                return;
            }
        }
    }
}

void parcaciz(std::int32_t parsol, std::int32_t parust, std::int32_t parsag, std::int32_t paralt,
              std::int32_t konaxx, std::int32_t konayy, std::int32_t orank) {
    std::int32_t parsages = parsag - parsol;
    pembol::kat = 0;
    std::int32_t buyuk = 1;
    // An orank above 4 enlarges: 16 gives blocks of 4 x 4 with s 1. Below 4 it skips source
    // pixels: 2 gives s 2. It must not be zero, as it divides below.
    if (orank > 4) {
        buyuk = orank / 4;
        orank = 4;
    }
    std::int32_t s = 4 / orank;
    pembol::maxx = static_cast<std::int16_t>(pembol::sdfinfo.xlong & 0xFFFF);
    pembol::i = parust * pembol::maxx + parsol;
    std::int32_t R = konaxx + buyuk * ((parsag - parsol) / s);
    std::int32_t B = konayy + buyuk * ((paralt - parust) / s);
    pembol::ayy = static_cast<std::int16_t>(konayy);
    while (pembol::i > pembol::page_size - 1) {
        pembol::kat += 1;
        pembol::i -= pembol::page_size;
    }
    pembol::axx = static_cast<std::int16_t>(konaxx);
    while (pembol::ayy < B) {
        oracle::sdfac();
        // Only one page length comes off for each decoded page, so a step across several pages
        // decodes each of them and draws nothing until i falls inside one.
        if (pembol::i >= pembol::page_size) pembol::i -= pembol::page_size;
        while (pembol::ayy < B && pembol::i < pembol::page_size) {
            if (pembol::i >= 0) {
                for (std::int32_t buyx = 0; buyx < buyuk; ++buyx)
                    for (std::int32_t buyy = 0; buyy < buyuk; ++buyy)
                        putpixel(pembol::axx + buyx, pembol::ayy + buyy, pembol::per.ak[pembol::i]);
            }
            pembol::i += s;
            pembol::axx = static_cast<std::int16_t>(pembol::axx + buyuk);
            // The row is full, so i moves to the same column s rows down. For a rectangle 70 wide
            // in rows of 320 with s 1, 70 pixels are already passed and 250 are added.
            if (pembol::axx > R - buyuk) {
                pembol::ayy = static_cast<std::int16_t>(pembol::ayy + buyuk);
                pembol::axx = static_cast<std::int16_t>(konaxx);
                pembol::i += s * pembol::maxx - parsages;
            }
        }
        pembol::kat += 1;
    }
}

}  // namespace oracle
