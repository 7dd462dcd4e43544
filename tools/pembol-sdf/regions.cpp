// The fillable regions of a page, found the way the program's fill spreads.
#include "regions.h"

#include <algorithm>

#include "picture_format.h"

namespace psdf {

// The names come in the fixed order top, bottom, left, right, joined with commas; a region that
// touches no edge gives an empty string.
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

// Needs at least kPixels values in `pixels`, which is not checked. The order of the passes
// matters: the fill labels pixels and collects regions, the tallies and the leak search read
// those, and the messages at the end read the tallies and leaks.
PageReport analyse_page(const std::vector<std::uint8_t>& pixels) {
    PageReport r;
    for (int k = 0; k < kPixels; ++k) ++r.colour_count[pixels[k] & 15];
    // The two counts add up to kPixels only when no pixel has another colour.
    r.colouring_page = r.colour_count[kBlack] + r.colour_count[kWhite] == kPixels;

    std::vector<int>& label = r.region_of;
    // -1 means "in no region". Black pixels keep it to the end, so readers of region_of must test
    // for it before using it as an index.
    label.assign(kPixels, -1);
    std::vector<int> stack;
    for (int start = 0; start < kPixels; ++start) {
        // Scanning row by row, a region is met first at the leftmost pixel of its topmost row,
        // which becomes its x and y. Pixels labelled by an earlier fill are passed over, so no
        // region is recorded twice.
        if ((pixels[start] & 15) == kBlack || label[start] >= 0) continue;
        Region region;
        region.x = start % kWidth;
        region.y = start / kWidth;
        const int id = static_cast<int>(r.regions.size());
        // Pixels are labelled when pushed, not when popped. Otherwise one pixel could be pushed by
        // several neighbours and counted more than once in size.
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
            // Only the four direct neighbours count, so a diagonal line of black pixels holds the
            // fill. The x tests also stop a step from wrapping: in a 320 wide picture pixel 319
            // ends row 0, and 320 starts row 1.
            if (x > 0) visit(p - 1);
            if (x < kWidth - 1) visit(p + 1);
            if (y > 0) visit(p - kWidth);
            if (y < kHeight - 1) visit(p + kWidth);
        }
        // Lands at index id, so the labels in region_of are indexes into regions.
        r.regions.push_back(region);
    }

    for (int k = 0; k < static_cast<int>(r.regions.size()); ++k) {
        const Region& g = r.regions[k];
        // The strict comparison keeps the first of several equally small regions.
        if (r.smallest < 0 || g.size < r.regions[r.smallest].size) r.smallest = k;
        if (g.touches_edge())
            ++r.edge_regions;
        else
            ++r.closed_regions;
        if (g.size < kSmallestRegion) ++r.small_regions;
    }

    if (r.colouring_page && !r.regions.empty()) r.leaks = find_leaks(r.region_of);

    // Pages with other colours get their counts and regions, but no faults or warnings from here.
    if (r.colouring_page) {
        if (r.regions.empty()) {
            r.faults.push_back("no closed region: the page is all black");
        } else if (r.regions.size() == 1) {
            r.faults.push_back(
                "no closed region: the whole page is one region, so one click colours everything "
                "(a blank page, or outlines with gaps)");
        }
        // A busy drawing can have a hundred; the first few say enough.
        const int listed = std::min<int>(static_cast<int>(r.leaks.size()), kLeaksListed);
        for (int k = 0; k < listed; ++k)
            r.faults.push_back("a fill leaks through a gap at (" + std::to_string(r.leaks[k].x) + ", " +
                               std::to_string(r.leaks[k].y) + ")" +
                               (r.leaks[k].at_edge ? " between a line and the picture's edge" : ""));
        if (static_cast<int>(r.leaks.size()) > listed) {
            const int more = static_cast<int>(r.leaks.size()) - listed;
            r.faults.push_back("and " + std::to_string(more) + " more gap" + (more == 1 ? "" : "s") +
                               " (check --show OUT.png marks them all)");
        }
        // A count above zero also guarantees that r.smallest is a valid index.
        if (r.small_regions > 0) {
            const Region& s = r.regions[r.smallest];
            r.faults.push_back(std::to_string(r.small_regions) + " region" + (r.small_regions == 1 ? "" : "s") +
                               " under " + std::to_string(kSmallestRegion) + " pixels, the smallest " +
                               std::to_string(s.size) + " pixel" + (s.size == 1 ? "" : "s") + " at (" +
                               std::to_string(s.x) + ", " + std::to_string(s.y) + ")");
        }
        const int count = static_cast<int>(r.regions.size());
        // None or one region was already reported as a fault above.
        if (count > 1 && count < kFewestRegions)
            r.warnings.push_back("only " + std::to_string(count) + " regions: fewer than " +
                                 std::to_string(kFewestRegions) +
                                 " leave a child little to colour (or shapes leak into each other)");
        if (count > kMostRegions)
            r.warnings.push_back(std::to_string(count) + " regions: more than " + std::to_string(kMostRegions) +
                                 " are too many, too small shapes for a child to colour");
    }
    return r;
}

// Returns how many regions were blackened, not how many pixels. Regions are bordered by black or
// the picture's edge, so filling one leaves the size of the others unchanged.
int fill_small_regions(std::vector<std::uint8_t>& pixels) {
    const PageReport r = analyse_page(pixels);
    for (int k = 0; k < kPixels; ++k) {
        const int id = r.region_of[k];
        // The id test must come first, since black pixels carry -1.
        if (id >= 0 && r.regions[id].size < kSmallestRegion) pixels[k] = kBlack;
    }
    return r.small_regions;
}

}  // namespace psdf
