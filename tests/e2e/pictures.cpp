// Picture files for the end-to-end tests.
#include "pictures.h"

#include "support/files.h"
#include "support/image.h"

namespace e2e {

std::vector<std::uint8_t> one_square_page() {
    support::Image p = support::page();
    // Corners are in picture pixels; the screen doubles them, so kInA (120, 120) is picture point
    // (60, 60), inside this square.
    p.outline(20, 20, 100, 100, kBlack);
    return p.px;
}

void write_picture(const std::string& path, const std::vector<std::uint8_t>& px) {
    support::write_bytes(path, sdfformat::encode_picture(px, "pembol e2e"));
}

}  // namespace e2e
