// The start-up lines about the picture folder.
#include "apps/desktop/start_checks.h"

#include <dirent.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/small_file.h"
#include "format/fault.h"
#include "format/picture.h"

namespace launcher {

namespace {
// Far more than any picture the program draws; a larger file is left to the
// program without a word rather than read whole at start-up.
constexpr std::size_t kPictureReadLimit = 16u << 20;
}  // namespace

std::string start_picture_line(const std::string& full_path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    int error_number = 0;
    if (!files::read_small_file(full_path, kPictureReadLimit, bytes, error, error_number)) return "";
    const std::string fault = sdfformat::fault_in_words(bytes, sdfformat::examine(bytes));
    if (fault.empty()) return "";
    return "pembol: " + full_path + ": " + fault + "\n";
}

std::string unlisted_folder_line(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir != nullptr) {
        closedir(dir);
        return "";
    }
    return "pembol: cannot list the pictures in " + folder + " (" + std::strerror(errno) +
           "): the picture chooser stays empty\n";
}

}  // namespace launcher
