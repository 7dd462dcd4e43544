// The picture file list: a count of the picture files, then a walk that writes
// the visible names and takes the selected one into fit.
#include "DOSYAADI.h"

#include <algorithm>
#include <cstring>

#include "GLOBALS.h"
#include "dos/graphics.h"
#include "dos/dosdir.h"

using namespace pembol;

namespace {

constexpr const char* picture_pattern = "*.sdf";
constexpr int normal_files = 0;

void take_name(const ffblk& found) {
    const std::size_t length = strnlen(found.ff_name, fit_size - 1);
    std::memcpy(fit, found.ff_name, length);
    fit[length] = '\0';
}

// The list box ends at x 180: a longer name is cut there, so that it runs
// neither over the box's edge nor over the arrows, and the next list update
// (which clears the box only) leaves nothing of it.
constexpr int list_left = 20;
constexpr int list_chars = (180 - list_left) / 8;

}  // namespace

void outtext_cut(int left, int top, const char* text, int chars) {
    char cut[fit_size];
    const std::size_t length = strnlen(text, static_cast<std::size_t>(std::clamp(chars, 0, fit_size - 1)));
    std::memcpy(cut, text, length);
    cut[length] = '\0';
    outtextxy(left, top, cut);
}

void dosyaadi(std::int16_t ilk, std::int16_t secim) {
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
            if (done == 0) outtext_cut(list_left, row, found.ff_name, list_chars);
            row = static_cast<std::int16_t>(row + 15);
        }
        if (done == 0) done = findnext(&found);
    }
}
