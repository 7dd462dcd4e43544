// Adding the user's pictures to the folder, by the chooser's name rules and
// the picture format's checks.
#include "apps/web/picture_folder.h"

#include <sys/stat.h>

#include <cstdio>

#include "apps/web/picture_check.h"
#include "dos/dosdir.h"

namespace platform {

namespace {

// The chooser lists the files that match this.
constexpr const char* kPictures = "*.sdf";

bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// "cat.sdf" taken: "cat-2.sdf", then "cat-3.sdf", and so on; empty when none is free.
std::string free_name(const std::string& folder, const std::string& name) {
    if (!exists(folder + "/" + name)) return name;
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 2; n < 1000; ++n) {
        std::string candidate = base + "-" + std::to_string(n) + ext;
        if (!exists(folder + "/" + candidate)) return candidate;
    }
    return std::string();
}

AddedPicture refused(const std::string& reason) {
    AddedPicture r;
    r.reason = reason;
    return r;
}

}  // namespace

AddedPicture add_picture(const std::string& folder, const std::string& name, const std::uint8_t* bytes,
                         std::size_t size) {
    if (name.find('/') != std::string::npos || !dos_name_matches(name.c_str(), kPictures))
        return refused("its name is not one the chooser lists (a name ending in .sdf, not starting with a dot, "
                       "at most " + std::to_string(dos_max_name) + " characters)");
    if (const std::string fault = picture_fault(bytes, size); !fault.empty())
        return refused("it is not a picture: " + fault);
    const std::string stored = free_name(folder, name);
    if (stored.empty() || !dos_name_matches(stored.c_str(), kPictures))
        return refused("that name is taken, and no free name like it fits the chooser");
    const std::string path = folder + "/" + stored;
    std::FILE* out = std::fopen(path.c_str(), "wbx");  // never over a file that is there
    bool written = out != nullptr && std::fwrite(bytes, 1, size, out) == size;
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
        if (out != nullptr) std::remove(path.c_str());
        return refused("it could not be written into the folder");
    }
    AddedPicture r;
    r.ok = true;
    r.name = stored;
    return r;
}

}  // namespace platform
