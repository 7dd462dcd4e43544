// Picture files for the end-to-end tests.
#include "pictures.h"

#include "support/files.h"

namespace e2e {

void write_picture(const std::string& path, const std::vector<std::uint8_t>& px) {
    support::write_bytes(path, sdfformat::encode_picture(px, "pembol e2e"));
}

}  // namespace e2e
