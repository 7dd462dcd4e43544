// The page decoder: run bytes (high nibble length, low nibble colour) from the
// data start, decoded again from the first byte every time, keeping only the
// last page of 32000 pixels.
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
    geckat = static_cast<std::int16_t>(kat + 1);
    ii = 0;
    // A data start the file cannot seek to (negative) reads nothing, like one past the end.
    if (dos_fseek_set(ac, sdfinfo.databas) != 0) dos_fseek_end(ac);
    bool used_up = read_block();
    zz = 0;
    // Once the file is used up the buffer never changes again; if a whole pass
    // over it then yields no pixel, no page can ever fill, and decoding stops.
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
                    bytes_without_pixel = 0;  // count passes over the final buffer only
                } else {
                    read_block();
                }
                ii = 0;
            }
            if (used_up && bytes_without_pixel > read_size) {
                // The rest of the picture holds no pixels: it shows black.
                // Short of the page asked for: none of it was decoded, so all of it is black.
                if (geckat > 1) ig = 0;
                std::memset(per.ak + ig, 0, page_size - ig);
                geckat = 0;
                return;
            }
        }
    }
}
