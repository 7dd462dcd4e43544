// The picture file list: a count of the picture files, then a walk that writes
// the visible names and takes the selected one into fit.
#include "DOSYAADI.h"

#include <cstring>

#include "GLOBALS.h"
#include "dos/graphics.h"
#include "dos/dosdir.h"

using namespace pembol;

namespace {

constexpr const char* picture_pattern = "*.sdf";
constexpr int normal_files = 0;

void take_name(const ffblk& found) {
    std::strncpy(fit, found.ff_name, fit_size - 1);
    fit[fit_size - 1] = '\0';
}

}  // namespace

void dosyaadi(std::int16_t ilk, std::uint8_t secim) {
    ffblk found = {};
    std::int16_t count = 0;
    int done = findfirst(picture_pattern, &found, normal_files);
    while (done == 0) {
        count += 1;
        done = findnext(&found);
    }
    // One more than the files, on purpose: the chooser's click limit (disdosya * 15 + 225)
    // and its lowest scroll position (disdosya - 9, a last empty row) are reckoned from it.
    disdosya = static_cast<std::int16_t>(count + 1);

    done = findfirst(picture_pattern, &found, normal_files);
    // With no picture at all, fit keeps the name it had.
    if (done == 0) take_name(found);
    std::int16_t row = 245;
    for (std::int32_t k = 0; k <= ilk + 8; ++k) {
        if (k >= ilk) {
            // Past the last file the search keeps the name it last delivered,
            // so a selection beyond the end takes the last file.
            if (secim == k && secim > 0 && count > 0) take_name(found);
            if (done == 0) outtextxy(20, row, found.ff_name);
            row = static_cast<std::int16_t>(row + 15);
        }
        if (done == 0) done = findnext(&found);
    }
}
