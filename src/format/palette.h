// The display's 16 default colours (the EGA/VGA default palette): the only
// colours a picture or the screen can hold, by index 0 to 15.
#pragma once

#include <array>
#include <cstdint>

namespace sdfformat {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

extern const std::array<Rgb, 16> kPalette;
// Plain English names ("black", "light blue", ...); "?" outside 0 to 15.
const char* colour_name(int index);

// The colours the screens rely on.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;

}  // namespace sdfformat
