// The page as a parent should see it before a child colours it: every region
// in a colour of its own, so that two shapes that fill together show in one
// colour; each gap a fill leaks through in red with a red ring around it; each
// narrow passage (a neck, which only warns) in orange, unringed; each
// fleck (a region too small to hit) in magenta with a magenta ring. Drawn at the
// size the colouring screen shows the page: 640 x 400, each picture pixel a
// 2 x 2 block.
#pragma once

#include <cstdint>
#include <vector>

#include "pagemaker/regions.h"

namespace psdf {

constexpr int kShowScale = 2;
constexpr int kShowWidth = kShowScale * 320, kShowHeight = kShowScale * 200;

struct ShowColour {
    std::uint8_t r, g, b;
    bool operator==(const ShowColour& o) const { return r == o.r && g == o.g && b == o.b; }
};
constexpr ShowColour kShowLine{0, 0, 0};
constexpr ShowColour kShowLeak{230, 0, 0};
constexpr ShowColour kShowFleck{200, 0, 200};
constexpr ShowColour kShowNeck{240, 140, 0};

// The index-th colour of the regions' palette: light, never a mark's colour,
// and far from the colours just before and after it.
ShowColour region_colour(int index);

// A colour of that palette for each region of the page, none used twice,
// so that one colour is one region: regions that face each other across a
// line get colours far apart, so that a shape sharing its colour with its
// neighbour stands out (its outline leaks into it).
std::vector<ShowColour> region_colours(const PageReport& report);

// The page `report` describes (black where it has no region), as
// kShowWidth x kShowHeight pixels, 3 bytes (RGB) each, row by row. Leaks and
// flecks are marked on colouring pages only.
std::vector<std::uint8_t> draw_show(const PageReport& report);

}  // namespace psdf
