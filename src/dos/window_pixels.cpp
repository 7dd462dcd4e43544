// Frame to window pixels in one pass: the first window row of each screen row
// is converted through the colour table, the other rows of its blocks are
// copies of it, already in the cache.
#include "dos/window_pixels.h"

#include <cstddef>
#include <cstring>

#include "dos/frame.h"

namespace platform {

// Top and bottom come from whole-row compares, left and right from a pixel scan of the rows
// between. On false, `area` is left as it was.
bool changed_area(const std::uint8_t* before, const std::uint8_t* now, ScreenArea& area) {
    int top = 0;
    const auto row_bytes = static_cast<std::size_t>(kScreenWidth);
    while (top < kScreenHeight && std::memcmp(before + top * row_bytes, now + top * row_bytes, row_bytes) == 0) ++top;
    if (top == kScreenHeight) return false;
    // This scan needs no bound: row `top` is known to differ, so it stops there at the latest.
    int bottom = kScreenHeight - 1;
    while (std::memcmp(before + bottom * row_bytes, now + bottom * row_bytes, row_bytes) == 0) --bottom;
    // The bounds start crossed, and each row looks only outside what is already found. Changes at
    // x = 10 in one row and x = 40 in another give left 10, right 40.
    int left = kScreenWidth - 1, right = 0;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* a = before + y * row_bytes;
        const std::uint8_t* b = now + y * row_bytes;
        int x = 0;
        while (x < left && a[x] == b[x]) ++x;
        left = x < left ? x : left;
        x = kScreenWidth - 1;
        while (x > right && a[x] == b[x]) --x;
        right = x > right ? x : right;
    }
    area = {left, top, right, bottom};
    return true;
}

void to_window_pixels(const std::uint8_t* frame, const std::uint32_t colours[16], int scale,
                      const ScreenArea& area, std::uint8_t* origin, int pitch) {
    const int width = area.right - area.left + 1;
    // Both edges are inclusive: left 10 and right 12 make a width of 3, so 24 bytes a row at scale
    // 2.
    const std::size_t run_bytes = static_cast<std::size_t>(width) * scale * 4;
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::uint8_t* in = frame + y * kScreenWidth + area.left;
        // The offset counts from screen pixel (0, 0), not from the area's corner. With scale 2 and
        // pitch 2560, y = 3 and left = 10 give 15360 + 80 bytes.
        std::uint8_t* first = origin + static_cast<std::ptrdiff_t>(y) * scale * pitch +
                              static_cast<std::ptrdiff_t>(area.left) * scale * 4;
        auto* out = reinterpret_cast<std::uint32_t*>(first);
        if (scale == 2) {
            for (int x = 0; x < width; ++x) {
                // The mask keeps the index inside the 16 colours whatever the high bits hold.
                const std::uint32_t c = colours[in[x] & 0x0F];
                out[2 * x] = c;
                out[2 * x + 1] = c;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t c = colours[in[x] & 0x0F];
                for (int k = 0; k < scale; ++k) out[x * scale + k] = c;
            }
        }
        // Only the run is copied, so window pixels beside the area keep their contents; at scale 1
        // nothing is copied.
        for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, first, run_bytes);
    }
}

}  // namespace platform
