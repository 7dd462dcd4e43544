// Connected components of a grid of pixels: the one flood the page-maker
// labels with, for the regions a fill sees, the specks a photo leaves, the
// paper in a photo, the pieces of ink at an edge and the gaps in a line.
#pragma once

#include <cstdint>
#include <vector>

namespace psdf {

// Pixels join their four neighbours (as the program's fill spreads), or all
// eight (as a line of ink hangs together, diagonal steps included).
enum class Joined { kFour, kEight };

// Labels the pixels of a width x height grid for which member(x, y) is true:
// label[y * width + x] is the number of its component, counted from 0 in the
// order of each component's first pixel row by row from the top left, and
// -1 for a pixel that is no member. Returns how many components there are.
template <typename Member>
int label_components(int width, int height, Joined joined, Member member, std::vector<int>& label) {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    label.assign(n, -1);
    std::vector<int> stack;
    int count = 0;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            const std::size_t start = static_cast<std::size_t>(y0) * width + x0;
            if (label[start] >= 0 || !member(x0, y0)) continue;
            label[start] = count;
            stack.push_back(static_cast<int>(start));
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                const int x = p % width, y = p / width;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (joined == Joined::kFour && dx != 0 && dy != 0)) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const int q = ny * width + nx;
                        if (label[q] >= 0 || !member(nx, ny)) continue;
                        label[q] = count;
                        stack.push_back(q);
                    }
            }
            ++count;
        }
    return count;
}

// How many pixels each of `count` components of `label` holds.
inline std::vector<int> component_sizes(const std::vector<int>& label, int count) {
    std::vector<int> size(static_cast<std::size_t>(count), 0);
    for (int l : label)
        if (l >= 0) ++size[static_cast<std::size_t>(l)];
    return size;
}

}  // namespace psdf
