// A small, bounds-checked reader of the one EXIF tag pembol-sdf needs.
#include "images/exif.h"

#include <cstring>

namespace psdf {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;

// Offsets count from the TIFF header, not from the start of the "Exif" body, as the offsets stored
// in the data do. A read that would pass the end returns false and leaves v as it was.
struct Tiff {
    const std::uint8_t* data;
    std::size_t size;
    bool big_endian;
    bool u16(std::size_t at, std::uint16_t& v) const {
        // Subtracting from size, once at is known not to exceed it, cannot wrap round; at + 2
        // could for a huge offset.
        if (at > size || size - at < 2) return false;
        v = big_endian ? static_cast<std::uint16_t>(data[at] << 8 | data[at + 1])
                       : static_cast<std::uint16_t>(data[at + 1] << 8 | data[at]);
        return true;
    }
    bool u32(std::size_t at, std::uint32_t& v) const {
        std::uint16_t a, b;
        if (!u16(at, a) || !u16(at + 2, b)) return false;
        v = big_endian ? (std::uint32_t{a} << 16 | b) : (std::uint32_t{b} << 16 | a);
        return true;
    }
};

}  // namespace

int exif_orientation(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    // The 8 further bytes are the TIFF header, so the two byte-order letters can be read below
    // without a check of their own.
    if (!data || size < sizeof kExif + 8 || std::memcmp(data, kExif, sizeof kExif) != 0) return 1;
    Tiff t{data + sizeof kExif, size - sizeof kExif, false};
    if (t.data[0] == 'M' && t.data[1] == 'M') {
        t.big_endian = true;
    } else if (!(t.data[0] == 'I' && t.data[1] == 'I')) {
        return 1;
    }
    std::uint16_t magic;
    std::uint32_t ifd;
    if (!t.u16(2, magic) || magic != 42 || !t.u32(4, ifd)) return 1;
    std::uint16_t entries;
    if (!t.u16(ifd, entries)) return 1;
    for (std::uint32_t k = 0; k < entries; ++k) {
        // The directory starts with its two-byte entry count, then 12 bytes an entry: with ifd 8,
        // entry 1 starts at 8 + 2 + 12 = 22.
        const std::size_t entry = std::size_t{ifd} + 2 + 12 * std::size_t{k};
        std::uint16_t tag, type, value;
        std::uint32_t count;
        // A SHORT sits in the first two bytes of the four-byte value field in either byte order,
        // so u16 at entry + 8 reads it.
        if (!t.u16(entry, tag) || !t.u16(entry + 2, type) || !t.u32(entry + 4, count) || !t.u16(entry + 8, value))
            return 1;
        if (tag != kOrientationTag) continue;
        if (type != kTypeShort || count != 1 || value < 1 || value > 8) return 1;
        return value;
    }
    return 1;
}

RgbaImage orient(const RgbaImage& image, int orientation) {
    if (orientation < 2 || orientation > 8) return image;
    const int w = image.width, h = image.height;
    const bool turned = orientation >= 5;  // width and height change places
    RgbaImage out;
    out.width = turned ? h : w;
    out.height = turned ? w : h;
    out.rgba.resize(image.rgba.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;  // the stored pixel shown at (x, y)
            // The mapping runs backwards, from shown pixel to stored one, so each output pixel is
            // written exactly once. With orientation 6 and a stored 4 x 3 image, the output is 3 x
            // 4 and its (0, 0) takes stored (0, 2), the bottom left corner.
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                case 8: sx = w - 1 - y; sy = x; break;
            }
            std::memcpy(&out.rgba[4 * (static_cast<std::size_t>(y) * out.width + x)],
                        &image.rgba[4 * (static_cast<std::size_t>(sy) * w + sx)], 4);
        }
    }
    return out;
}

}  // namespace psdf
