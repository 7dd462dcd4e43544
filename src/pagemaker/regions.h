// The fillable regions of a picture, as the program's fill sees them: the fill
// spreads from the clicked pixel through its four neighbours to every pixel
// that is not black, so a region is a 4-connected set of non-black pixels.
//
// A colouring page is a picture made only of black and white pixels (black
// outlines on white paper). Only colouring pages are judged by their regions.
//
// The picture's edge closes a region too: on the screen the program draws a
// black frame over the picture's top, bottom and left edges, and its right
// edge is the screen's edge, so a fill that reaches the edge stops there.
// A region that touches the edge (typically the background around the
// subject) is therefore an ordinary fillable region. What makes a page
// useless is a page that is one single region: a blank page, or one whose
// outlines all leak, so that one click colours everything. Such a page has
// "no closed region". A page needs at least two regions, and every region
// must be at least 12 picture pixels (3 x 4, a 6 x 8 patch on the screen) to
// be hit with a click. A gap in an outline that merges two shapes fails the
// page as well, wherever it is (leaks.h); too few or too many regions make
// it poor, not useless, and so do narrow necks (leaks.h).
//
// What a child meets decides the rest. A region is too thin to colour when
// no block of kThinBlock x kThinBlock pixels lies wholly inside it (it is
// 3 pixels wide or less everywhere): a warning naming where. A page whose
// regions are mostly that thin is too detailed for 320 x 200 and fails. A
// page with almost no ink (under kLeastInk black pixels), or whose regions
// all touch the picture's edge (lines that only cross the page, nothing
// drawn on it), has no drawing to colour and fails: "no drawing found".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pagemaker/leaks.h"

namespace psdf {

constexpr int kSmallestRegion = 12;
// A page with fewer regions is soon done; one with more is too fiddly for a
// child's hand (printed books for six- to eight-year-olds go up to about 150
// areas). Outside these counts check warns (and fails with --strict).
constexpr int kFewestRegions = 8;
constexpr int kMostRegions = 150;
// Leaks named one by one in the faults; the rest are counted.
constexpr int kLeaksListed = 10;
constexpr int kThinBlock = 4;
constexpr int kLeastInk = 64;

struct Region {
    int size = 0;
    int x = 0, y = 0;  // its first pixel, row by row from the top left
    bool top = false, bottom = false, left = false, right = false;
    bool thin = false;  // no kThinBlock x kThinBlock block lies wholly inside it
    bool touches_edge() const { return top || bottom || left || right; }
    std::string edges() const;  // "top, left", or "" when it touches none
};

struct PageReport {
    std::array<int, 16> colour_count{};  // pixels of each colour
    bool colouring_page = false;         // only black and white pixels
    std::vector<Region> regions;         // in the order of their first pixels
    std::vector<int> region_of;          // each pixel's index into regions; -1 for black
    int smallest = -1;                   // index into regions, -1 when none
    int edge_regions = 0;
    int closed_regions = 0;              // regions clear of the edge
    int small_regions = 0;               // under kSmallestRegion pixels
    int thin_regions = 0;                // too thin to colour, and not that small
    // Gaps a fill leaks through, and passages too narrow (see leaks.h);
    // found only on colouring pages.
    std::vector<Leak> leaks;
    // Why a colouring page fails; empty when it passes or is not a colouring page.
    std::vector<std::string> faults;
    // What makes a colouring page poor without failing it: too few or too
    // many regions, regions too thin to colour, narrow necks.
    std::vector<std::string> warnings;
};

// `pixels`: 320 x 200 colour indexes, row by row.
// Faults, in this order: no drawing found or no closed region, each gap
// (row by row; the first kLeaksListed, then how many more), regions under
// kSmallestRegion pixels, too detailed. Warnings: too few or too many
// regions, regions too thin to colour, necks.
PageReport analyse_page(const std::vector<std::uint8_t>& pixels);

// Paints every region under kSmallestRegion pixels black; returns how many.
int fill_small_regions(std::vector<std::uint8_t>& pixels);

}  // namespace psdf
