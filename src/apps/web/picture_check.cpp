// The picture check, on the picture-format library's reading of the file.
#include "apps/web/picture_check.h"

#include <vector>

#include "format/picture.h"

namespace platform {

std::string picture_fault(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::uint8_t> file(bytes, bytes + size);
    return sdfformat::examine(file).fault;
}

}  // namespace platform
