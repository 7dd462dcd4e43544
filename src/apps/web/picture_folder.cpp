// Adding the user's pictures to the folder, by the chooser's name rules and
// the picture format's checks.
#include "apps/web/picture_folder.h"

#include <string>
#include <vector>

#include "apps/web/picture_check.h"
#include "dos/dosdir.h"
#include "files/free_name.h"
#include "files/new_file.h"

namespace platform {

using files::Naming;
using files::NewFile;
using files::write_new_file;

namespace {

// The chooser lists the files that match this.
constexpr const char* kPictures = "*.sdf";
// A name as it is given, numbered while it is short enough to be listed.
constexpr Naming kListedNaming{dos_max_name, false, 999};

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
    // "cat.sdf" taken: "cat-2.sdf", then "cat-3.sdf", and so on, as long as
    // the chooser still lists the name (the page has fitted it already: this
    // keeps any name it gives as it is). Written whole before it is seen.
    const std::size_t dot = name.rfind('.');
    const NewFile written = write_new_file(folder, name.substr(0, dot), name.substr(dot),
                                           std::vector<std::uint8_t>(bytes, bytes + size), kListedNaming);
    if (!written.ok && written.names_used_up)
        return refused("that name is taken, and no free name like it fits the chooser");
    if (!written.ok) return refused("it could not be written into the folder");
    const std::string stored = written.path.substr(written.path.find_last_of('/') + 1);
    AddedPicture r;
    r.ok = true;
    r.name = stored;
    return r;
}

}  // namespace platform
