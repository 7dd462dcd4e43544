// Adding a picture of the user's to the program's folder: the name must be
// one the chooser lists, the bytes a well-formed picture, and a name already
// taken gives way to a free one ("cat.sdf" to "cat-2.sdf"), so nothing in the
// folder is ever replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct AddedPicture {
    bool ok = false;
    std::string name;    // the name it was stored under
    std::string reason;  // why it was refused
};

AddedPicture add_picture(const std::string& folder, const std::string& name, const std::uint8_t* bytes,
                         std::size_t size);

}  // namespace platform
