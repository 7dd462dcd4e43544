// The picture check, on the picture tool's own reading of the file format.
#include "picture_check.h"

#include <vector>

#include "sdf_file.h"

namespace platform {

std::string picture_fault(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<std::uint8_t> file(bytes, bytes + size);
    return psdf::examine(file).fault;
}

}  // namespace platform
