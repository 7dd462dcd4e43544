// The fillable regions of a page, found the way the program's fill spreads.
#include "pagemaker/regions.h"

#include <algorithm>

#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/components.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

// Measures a picture and turns the findings into messages, all gathered in one PageReport that the
// steps fill in turn. Labelling gives each non-black pixel a region number, and every later step
// leans on that map. The thin marks come next, because the counts sort regions by them; then the
// frame and silhouette checks, which use the colour counts. Leaks are sought and messages written
// only for pages of pure black and white, and the messages come last since they read everything
// before them. Painting out the small regions runs the same analysis first and then works from its
// map.
std::string Region::edges() const {
    std::string out;
    auto add = [&out](bool on, const char* name) {
        if (!on) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(top, "top");
    add(bottom, "bottom");
    add(left, "left");
    add(right, "right");
    return out;
}

namespace {

// A region is thin unless some kThinBlock x kThinBlock block of non-black
// pixels lies inside it (such a block is joined through four neighbours, so
// it lies in one region).
void mark_thin_regions(PageReport& r) {
    // Every region starts as thin and the scan below only clears the mark, so one block anywhere
    // is enough to free a region.
    for (Region& g : r.regions) g.thin = true;
    // run[p]: non-black pixels from p rightwards, up to kThinBlock.
    std::vector<std::uint8_t> run(kPixels, 0);
    // Each row goes from right to left because a run builds on the one to its right. With pixels 5
    // to 9 open and 10 black, run[9] is 1, run[8] is 2, run[7] is 3, and run[6] and run[5] are
    // both 4, the cap.
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth - 1; x >= 0; --x) {
            const int p = y * kWidth + x;
            // A black pixel keeps its 0, so the run to its left starts again at 1.
            if (r.region_of[p] < 0) continue;
            run[p] = static_cast<std::uint8_t>(x + 1 < kWidth ? std::min(kThinBlock, run[p + 1] + 1) : 1);
        }
    for (int x = 0; x + kThinBlock <= kWidth; ++x) {
        int rows = 0;  // rows of kThinBlock non-black pixels from x, ending at y
        for (int y = 0; y < kHeight; ++y) {
            // One row with a shorter run breaks the stack, so the count goes back to 0: the rows
            // of a block must follow each other.
            rows = run[y * kWidth + x] >= kThinBlock ? rows + 1 : 0;
            // (x, y) is the block's bottom left pixel. Its run is not 0, so it is not black and
            // its region number is never -1.
            if (rows >= kThinBlock) r.regions[r.region_of[y * kWidth + x]].thin = false;
        }
    }
}

// The sides along which black runs kFrameDepth pixels deep for half
// their length or more, and whether the ink is mostly solid.
void mark_frame_and_silhouette(const std::vector<std::uint8_t>& pixels, PageReport& r) {
    auto black = [&](int x, int y) { return (pixels[y * kWidth + x] & 15) == kBlack; };
    // judge() names the sides by bit position, so this order must stay the same as that of its
    // names array.
    const unsigned bits[4] = {1, 2, 4, 8};  // left, right, top, bottom
    for (int side = 0; side < 4; ++side) {
        const bool vertical = side < 2;
        const int length = vertical ? kHeight : kWidth;
        int deep = 0;
        for (int a = 0; a < length; ++a) {
            bool all = true;
            for (int d = 0; d < kFrameDepth && all; ++d) {
                // Sides 0 and 1 step inwards along a row, from the left and the right; sides 2 and
                // 3 step inwards along a column, from the top and the bottom.
                const int x = vertical ? (side == 0 ? d : kWidth - 1 - d) : a;
                const int y = vertical ? a : (side == 2 ? d : kHeight - 1 - d);
                all = black(x, y);
            }
            deep += all;
        }
        // The deep places need not be next to each other. On a side 200 pixels long, 100 of them
        // are enough.
        if (2 * deep >= length) r.frame_sides |= bits[side];
    }
    // Solid black: a pixel whose square kSolidDepth round it is all black.
    // Summed areas of black count each square at once.
    std::vector<int> sum(static_cast<std::size_t>(kWidth + 1) * (kHeight + 1), 0);
    // An entry at (x + 1, y + 1) holds the black pixels from the top left corner to (x, y)
    // inclusive. The extra row and column of zeros spare the first row and column a special case.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            sum[(y + 1) * (kWidth + 1) + x + 1] = sum[y * (kWidth + 1) + x + 1] + sum[(y + 1) * (kWidth + 1) + x] -
                                                  sum[y * (kWidth + 1) + x] + black(x, y);
    const int d = kSolidDepth, side = 2 * d + 1;
    long solid = 0;
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    // Only centres whose whole square fits in the picture are tried, so a pixel nearer than d to
    // the edge is never counted as solid.
    for (int y = d; y + d < kHeight; ++y)
        for (int x = d; x + d < kWidth; ++x) {
            // The area down to the square's bottom right, less what lies above it and what lies to
            // its left, plus the corner that was taken away twice.
            const int n = sum[(y + d + 1) * (kWidth + 1) + x + d + 1] - sum[(y - d) * (kWidth + 1) + x + d + 1] -
                          sum[(y + d + 1) * (kWidth + 1) + x - d] + sum[(y - d) * (kWidth + 1) + x - d];
            if (n < side * side) continue;
            ++solid;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    const long ink = r.colour_count[kBlack];
    // Either enough solid pixels or enough ink of any kind will do. Both shares are percentages of
    // the whole picture, not of the ink, and are multiplied out to stay in whole numbers.
    r.silhouette = 100 * solid >= static_cast<long>(kSolidShare) * kPixels || 100 * ink >= static_cast<long>(kMostInk) * kPixels;
    if (r.silhouette && x1 < 0) {  // black all over, yet nowhere solid: the whole page
        x0 = y0 = 0;
        x1 = kWidth - 1;
        y1 = kHeight - 1;
    }
    // The box so far holds only the centres of solid squares, so it grows by d on each side to
    // take in the squares themselves. Without a silhouette it may mean nothing; judge() reads it
    // only when r.silhouette is set.
    r.solid_box = {std::max(0, x0 - d), std::max(0, y0 - d), std::min(kWidth - 1, x1 + d), std::min(kHeight - 1, y1 + d)};
}

std::string where(const Region& g) { return std::string("(").append(std::to_string(g.x)).append(", ").append(std::to_string(g.y)).append(")"); }

using language::format;
using language::translate_plural;

// A negative number turned straight into an unsigned one would be huge and could choose the wrong
// plural form.
unsigned long count_of(int n) { return static_cast<unsigned long>(n < 0 ? 0 : n); }

// " and 3 more", after a list cut short.
std::string and_more(int n) { return format(_(" and %d more"), n); }

// Where the regions that `listed` picks are, `total` of them: the first
// kLeaksListed, then how many more.
template <class Pick>
std::string places(const std::vector<Region>& regions, int total, Pick listed) {
    std::string at;
    int named = 0;
    for (const Region& g : regions) {
        if (!listed(g)) continue;
        // Reached only when a further match turns up after the list is full: 13 matches give ten
        // places and " and 3 more". `total` must therefore count exactly the regions that `listed`
        // accepts.
        if (named == kLeaksListed) return at + and_more(total - named);
        at += (named ? ", " : "") + where(g);
        ++named;
    }
    return at;
}

// The faults and warnings of a colouring page, from its regions and leaks.
void judge(PageReport& r) {
    const int count = static_cast<int>(r.regions.size());
    const int ink = r.colour_count[kBlack];
    // At most one of these four faults is given, the first that fits. A page with one region and
    // 10 black pixels is reported for its lack of ink, not for being a single region.
    if (count == 0) {
        r.faults.push_back(_("no closed region: the page is all black"));
    } else if (ink < kLeastInk) {
        r.faults.push_back(format(translate_plural("no drawing found: almost no ink (%d black pixel), nothing to colour",
                                                   "no drawing found: almost no ink (%d black pixels), nothing to colour",
                                                   count_of(ink)),
                                  ink));
    } else if (count == 1) {
        r.faults.push_back(
            _("no closed region: the whole page is one region, so one click colours everything "
              "(a blank page, or outlines with gaps)"));
    } else if (r.closed_regions == 0) {
        r.faults.push_back(_("no drawing found: every region touches the picture's edge (lines that only cross "
                             "the page, no shape drawn on it)"));
    }
    // These point into r.leaks, which must not change while they are in use. Gaps become faults,
    // one each; necks share a single warning at the end.
    std::vector<const Leak*> gaps, necks;
    for (const Leak& l : r.leaks) (l.neck ? necks : gaps).push_back(&l);
    // A busy drawing can have a hundred; the first few say enough.
    const int listed = std::min<int>(static_cast<int>(gaps.size()), kLeaksListed);
    for (int k = 0; k < listed; ++k)
        r.faults.push_back(gaps[k]->at_edge
                               ? format(_("a fill leaks through a gap at (%d, %d) between a line and the picture's edge"),
                                        gaps[k]->x, gaps[k]->y)
                               : format(_("a fill leaks through a gap at (%d, %d)"), gaps[k]->x, gaps[k]->y));
    if (static_cast<int>(gaps.size()) > listed) {
        const int more = static_cast<int>(gaps.size()) - listed;
        r.faults.push_back(format(translate_plural("and %d more gap (check --show OUT.png marks them all)",
                                                   "and %d more gaps (check --show OUT.png marks them all)",
                                                   count_of(more)),
                                  more));
    }
    if (r.small_regions > 0) {
        // A small region exists here, so r.smallest is a real index and the region it names is
        // itself under the limit.
        const Region& s = r.regions[r.smallest];
        // TRANSLATORS: "2 regions under 12 pixels, the smallest 3 pixels at (10, 20)"; the
        // regions' count chooses the form.
        const std::string smallest = format(
            translate_plural("the smallest %d pixel at %s", "the smallest %d pixels at %s", count_of(s.size)),
            s.size, where(s).c_str());
        r.faults.push_back(format(translate_plural("%d region under %d pixels, %s", "%d regions under %d pixels, %s",
                                                   count_of(r.small_regions)),
                                  r.small_regions, kSmallestRegion, smallest.c_str()));
    }
    // A region is counted as small or as thin, never both, so the sum counts none twice.
    const int slivers = r.small_regions + r.thin_regions;
    // Needs three at least and more than half: 3 of 5 regions fail the page, 3 of 6 do not.
    if (slivers >= 3 && 2 * slivers > count)
        r.faults.push_back(
            format(_("too detailed for 320 x 200: %d of its %d regions are too thin or too small to colour"), slivers,
                   count));

    // A page with no region or just one already has its fault above, so this speaks for 2 to 7
    // regions.
    if (count > 1 && count < kFewestRegions)
        r.advice.push_back(
            format(_("only %d regions: fewer than %d leave a child little to colour (or shapes leak into each other)"),
                   count, kFewestRegions));
    if (count > kMostRegions)
        r.warnings.push_back(format(_("%d regions: more than %d are too many, too small shapes for a child to colour"),
                                    count, kMostRegions));
    if (r.thin_regions > 0) {
        // This test must match the way analyse_page() counts thin regions, or the number left over
        // at the end of the list would be wrong.
        const std::string at = places(r.regions, r.thin_regions,
                                      [](const Region& g) { return g.thin && g.size >= kSmallestRegion; });
        r.warnings.push_back(format(translate_plural("%d region too thin to colour (%d pixels wide or less) at %s",
                                                     "%d regions too thin to colour (%d pixels wide or less) at %s",
                                                     count_of(r.thin_regions)),
                                    r.thin_regions, kThinBlock - 1, at.c_str()));
    }
    if (r.little_regions > 0) {
        // The same holds here: these are the conditions under which analyse_page() adds to
        // little_regions.
        const std::string at = places(r.regions, r.little_regions, [](const Region& g) {
            return !g.thin && g.size >= kSmallestRegion && g.size < kColourableRegion;
        });
        r.warnings.push_back(format(translate_plural("%d region too small to colour (under %d pixels) at %s",
                                                     "%d regions too small to colour (under %d pixels) at %s",
                                                     count_of(r.little_regions)),
                                    r.little_regions, kColourableRegion, at.c_str()));
    }
    if (r.frame_sides) {
        // N_ only marks the words for translation; they are looked up below, where _() is called
        // on the one in use.
        const char* names[4] = {N_("left"), N_("right"), N_("top"), N_("bottom")};
        std::string sides;
        // Bits 0 and 2 set, for example, give "left, top".
        for (int k = 0; k < 4; ++k)
            if ((r.frame_sides >> k) & 1) sides += (sides.empty() ? "" : ", ") + std::string(_(names[k]));
        // TRANSLATORS: %s names the page's sides: "left, top".
        r.warnings.push_back(format(_("a frame of ink along the page's edge (%s): the table or the paper's edge came "
                                      "through (cut the photo closer to the drawing, or photograph the paper on a "
                                      "plainer table)"),
                                    sides.c_str()));
    }
    if (r.silhouette) {
        r.warnings.push_back(format(_("mostly black: a silhouette from (%d, %d) to (%d, %d) with nothing inside to "
                                      "colour (fill it in white and keep its outline)"),
                                    r.solid_box[0], r.solid_box[1], r.solid_box[2], r.solid_box[3]));
    }
    if (!necks.empty()) {
        std::string at;
        for (std::size_t k = 0; k < necks.size() && k < kLeaksListed; ++k)
            at += (k ? ", " : "") + std::string("(") + std::to_string(necks[k]->x) + ", " +
                  std::to_string(necks[k]->y) + ")";
        if (necks.size() > kLeaksListed) at += and_more(static_cast<int>(necks.size() - kLeaksListed));
        const int n = static_cast<int>(necks.size());
        r.warnings.push_back(format(translate_plural("%d narrow passage (2 pixels or less) inside one shape or along the "
                                                     "edge, where a fill may seem to stop: at %s",
                                                     "%d narrow passages (2 pixels or less) inside one shape or along the "
                                                     "edge, where a fill may seem to stop: at %s",
                                                     count_of(n)),
                                    n, at.c_str()));
    }
}

}  // namespace

// `pixels` must hold kPixels entries, since the loops run to that number. Regions and counts are
// filled in for any picture; leaks, faults and warnings stay empty unless it is a colouring page.
PageReport analyse_page(const std::vector<std::uint8_t>& pixels) {
    PageReport r;
    for (int k = 0; k < kPixels; ++k) ++r.colour_count[pixels[k] & 15];
    // A single pixel of another colour leaves the sum short of kPixels.
    r.colouring_page = r.colour_count[kBlack] + r.colour_count[kWhite] == kPixels;

    // Black pixels are left out of the labelling and so part the regions. Joining through four
    // neighbours keeps two areas that touch only at a corner apart, as the fill does.
    const int count = label_components(kWidth, kHeight, Joined::kFour,
                                       [&](int x, int y) { return (pixels[y * kWidth + x] & 15) != kBlack; },
                                       r.region_of);
    r.regions.assign(static_cast<std::size_t>(count), Region{});
    std::vector<std::uint8_t> started(static_cast<std::size_t>(count), 0);
    for (int p = 0; p < kPixels; ++p) {
        const int id = r.region_of[p];
        if (id < 0) continue;
        Region& region = r.regions[static_cast<std::size_t>(id)];
        const int x = p % kWidth, y = p / kWidth;
        // Pixels come row by row, so the first one met is the region's topmost, and the leftmost
        // in that row.
        if (!started[static_cast<std::size_t>(id)]) {
            started[static_cast<std::size_t>(id)] = 1;
            region.x = x;
            region.y = y;
        }
        ++region.size;
        if (y == 0) region.top = true;
        if (y == kHeight - 1) region.bottom = true;
        if (x == 0) region.left = true;
        if (x == kWidth - 1) region.right = true;
    }

    // Must come before the loop below, which reads g.thin to sort the regions.
    mark_thin_regions(r);
    for (int k = 0; k < static_cast<int>(r.regions.size()); ++k) {
        const Region& g = r.regions[k];
        // Only a strictly smaller region takes over, so the earliest of equal ones is named.
        if (r.smallest < 0 || g.size < r.regions[r.smallest].size) r.smallest = k;
        if (g.touches_edge())
            ++r.edge_regions;
        else
            ++r.closed_regions;
        // The order of the tests matters: a region of 10 pixels cannot hold a 4 x 4 block and is
        // thin as well, but counts only as small. Little regions are those left over that are wide
        // enough yet under kColourableRegion.
        if (g.size < kSmallestRegion)
            ++r.small_regions;
        else if (g.thin)
            ++r.thin_regions;
        else if (g.size < kColourableRegion)
            ++r.little_regions;
    }
    mark_frame_and_silhouette(pixels, r);

    // An all-black page has no region for a leak to join, so the search is left out.
    if (r.colouring_page && !r.regions.empty()) r.leaks = find_leaks(r.region_of);
    if (r.colouring_page) judge(r);
    return r;
}

// One pass is enough: regions are already parted by black, so painting one out leaves the size of
// the others as it was. This works on any picture, not only on colouring pages.
int fill_small_regions(std::vector<std::uint8_t>& pixels) {
    const PageReport r = analyse_page(pixels);
    for (int k = 0; k < kPixels; ++k) {
        // The map was made before any painting, so pixels already turned black do not affect the
        // ones still to come.
        const int id = r.region_of[k];
        if (id >= 0 && r.regions[id].size < kSmallestRegion) pixels[k] = kBlack;
    }
    return r.small_regions;
}

}  // namespace psdf
