// Adding the user's pictures to the folder, by the chooser's name rules and
// the picture format's checks.
#include "apps/web/picture_folder.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "apps/web/picture_check.h"
#include "files/free_name.h"
#include "dos/dosdir.h"

namespace platform {

namespace {

// The chooser lists the files that match this.
constexpr const char* kPictures = "*.sdf";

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
    // the chooser still lists the name.
    const std::size_t dot = name.rfind('.');
    bool unlisted = false, unwritten = false;
    const std::string stored =
        first_free_name(name.substr(0, dot), name.substr(dot), [&](const std::string& candidate) {
            if (!dos_name_matches(candidate.c_str(), kPictures)) {
                unlisted = true;
                return NameAttempt::Failed;
            }
            const std::string path = folder + "/" + candidate;
            std::FILE* out = std::fopen(path.c_str(), "wbx");  // never over a file that is there
            if (out == nullptr && errno == EEXIST) return NameAttempt::Taken;
            bool written = out != nullptr && std::fwrite(bytes, 1, size, out) == size;
            if (out != nullptr && std::fclose(out) != 0) written = false;
            if (!written) {
                if (out != nullptr) std::remove(path.c_str());
                unwritten = true;
                return NameAttempt::Failed;
            }
            return NameAttempt::Done;
        });
    if (unwritten) return refused("it could not be written into the folder");
    if (stored.empty() || unlisted) return refused("that name is taken, and no free name like it fits the chooser");
    AddedPicture r;
    r.ok = true;
    r.name = stored;
    return r;
}

}  // namespace platform
