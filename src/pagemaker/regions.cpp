// The fillable regions of a page, found the way the program's fill spreads.
#include "pagemaker/regions.h"

#include <algorithm>

#include "format/palette.h"
#include "format/picture.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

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
    for (Region& g : r.regions) g.thin = true;
    // run[p]: non-black pixels from p rightwards, up to kThinBlock.
    std::vector<std::uint8_t> run(kPixels, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth - 1; x >= 0; --x) {
            const int p = y * kWidth + x;
            if (r.region_of[p] < 0) continue;
            run[p] = static_cast<std::uint8_t>(x + 1 < kWidth ? std::min(kThinBlock, run[p + 1] + 1) : 1);
        }
    for (int x = 0; x + kThinBlock <= kWidth; ++x) {
        int rows = 0;  // rows of kThinBlock non-black pixels from x, ending at y
        for (int y = 0; y < kHeight; ++y) {
            rows = run[y * kWidth + x] >= kThinBlock ? rows + 1 : 0;
            if (rows >= kThinBlock) r.regions[r.region_of[y * kWidth + x]].thin = false;
        }
    }
}

std::string where(const Region& g) { return std::string("(").append(std::to_string(g.x)).append(", ").append(std::to_string(g.y)).append(")"); }

std::string plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// The faults and warnings of a colouring page, from its regions and leaks.
void judge(PageReport& r) {
    const int count = static_cast<int>(r.regions.size());
    const int ink = r.colour_count[kBlack];
    if (count == 0) {
        r.faults.push_back("no closed region: the page is all black");
    } else if (ink < kLeastInk) {
        r.faults.push_back("no drawing found: almost no ink (" + plural(ink, "black pixel") +
                           "), nothing to colour");
    } else if (count == 1) {
        r.faults.push_back(
            "no closed region: the whole page is one region, so one click colours everything "
            "(a blank page, or outlines with gaps)");
    } else if (r.closed_regions == 0) {
        r.faults.push_back("no drawing found: every region touches the picture's edge (lines that only cross "
                           "the page, no shape drawn on it)");
    }
    std::vector<const Leak*> gaps, necks;
    for (const Leak& l : r.leaks) (l.neck ? necks : gaps).push_back(&l);
    // A busy drawing can have a hundred; the first few say enough.
    const int listed = std::min<int>(static_cast<int>(gaps.size()), kLeaksListed);
    for (int k = 0; k < listed; ++k)
        r.faults.push_back("a fill leaks through a gap at (" + std::to_string(gaps[k]->x) + ", " +
                           std::to_string(gaps[k]->y) + ")" +
                           (gaps[k]->at_edge ? " between a line and the picture's edge" : ""));
    if (static_cast<int>(gaps.size()) > listed)
        r.faults.push_back("and " + plural(static_cast<int>(gaps.size()) - listed, "more gap") +
                           " (check --show OUT.png marks them all)");
    if (r.small_regions > 0) {
        const Region& s = r.regions[r.smallest];
        r.faults.push_back(plural(r.small_regions, "region") + " under " + std::to_string(kSmallestRegion) +
                           " pixels, the smallest " + plural(s.size, "pixel") + " at " + where(s));
    }
    const int slivers = r.small_regions + r.thin_regions;
    if (slivers >= 3 && 2 * slivers > count)
        r.faults.push_back("too detailed for 320 x 200: " + std::to_string(slivers) + " of its " +
                           std::to_string(count) + " regions are too thin or too small to colour");

    if (count > 1 && count < kFewestRegions)
        r.warnings.push_back("only " + std::to_string(count) + " regions: fewer than " +
                             std::to_string(kFewestRegions) +
                             " leave a child little to colour (or shapes leak into each other)");
    if (count > kMostRegions)
        r.warnings.push_back(std::to_string(count) + " regions: more than " + std::to_string(kMostRegions) +
                             " are too many, too small shapes for a child to colour");
    if (r.thin_regions > 0) {
        std::string at;
        int named = 0;
        for (const Region& g : r.regions) {
            if (!g.thin || g.size < kSmallestRegion) continue;
            if (named == kLeaksListed) {
                at += " and " + std::to_string(r.thin_regions - named) + " more";
                break;
            }
            at += (named ? ", " : "") + where(g);
            ++named;
        }
        r.warnings.push_back(plural(r.thin_regions, "region") + " too thin to colour (" +
                             std::to_string(kThinBlock - 1) + " pixels wide or less) at " + at);
    }
    if (!necks.empty()) {
        std::string at;
        for (std::size_t k = 0; k < necks.size() && k < kLeaksListed; ++k)
            at += (k ? ", " : "") + std::string("(") + std::to_string(necks[k]->x) + ", " +
                  std::to_string(necks[k]->y) + ")";
        if (necks.size() > kLeaksListed) at += " and " + std::to_string(necks.size() - kLeaksListed) + " more";
        r.warnings.push_back(plural(static_cast<int>(necks.size()), "narrow passage") +
                             " (2 pixels or less) inside one shape or along the edge, where a fill may seem "
                             "to stop: at " + at);
    }
}

}  // namespace

PageReport analyse_page(const std::vector<std::uint8_t>& pixels) {
    PageReport r;
    for (int k = 0; k < kPixels; ++k) ++r.colour_count[pixels[k] & 15];
    r.colouring_page = r.colour_count[kBlack] + r.colour_count[kWhite] == kPixels;

    std::vector<int>& label = r.region_of;
    label.assign(kPixels, -1);
    std::vector<int> stack;
    for (int start = 0; start < kPixels; ++start) {
        if ((pixels[start] & 15) == kBlack || label[start] >= 0) continue;
        Region region;
        region.x = start % kWidth;
        region.y = start / kWidth;
        const int id = static_cast<int>(r.regions.size());
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++region.size;
            const int x = p % kWidth, y = p / kWidth;
            if (y == 0) region.top = true;
            if (y == kHeight - 1) region.bottom = true;
            if (x == 0) region.left = true;
            if (x == kWidth - 1) region.right = true;
            auto visit = [&](int q) {
                if ((pixels[q] & 15) != kBlack && label[q] < 0) {
                    label[q] = id;
                    stack.push_back(q);
                }
            };
            if (x > 0) visit(p - 1);
            if (x < kWidth - 1) visit(p + 1);
            if (y > 0) visit(p - kWidth);
            if (y < kHeight - 1) visit(p + kWidth);
        }
        r.regions.push_back(region);
    }

    mark_thin_regions(r);
    for (int k = 0; k < static_cast<int>(r.regions.size()); ++k) {
        const Region& g = r.regions[k];
        if (r.smallest < 0 || g.size < r.regions[r.smallest].size) r.smallest = k;
        if (g.touches_edge())
            ++r.edge_regions;
        else
            ++r.closed_regions;
        if (g.size < kSmallestRegion)
            ++r.small_regions;
        else if (g.thin)
            ++r.thin_regions;
    }

    if (r.colouring_page && !r.regions.empty()) r.leaks = find_leaks(r.region_of);
    if (r.colouring_page) judge(r);
    return r;
}

int fill_small_regions(std::vector<std::uint8_t>& pixels) {
    const PageReport r = analyse_page(pixels);
    for (int k = 0; k < kPixels; ++k) {
        const int id = r.region_of[k];
        if (id >= 0 && r.regions[id].size < kSmallestRegion) pixels[k] = kBlack;
    }
    return r.small_regions;
}

}  // namespace psdf
