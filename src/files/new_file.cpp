// Writing a new file for the user: made whole without a name, then linked
// under the first free one.
#include "files/new_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/free_name.h"
#include "pending/pending_file.h"

namespace files {

namespace {

// Makes the folder when it is missing. Empty on success, else why not.
std::string make_folder(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : path + " is not a folder";
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return "";
    return "cannot make the folder " + path + ": " + std::strerror(errno);
}

bool write_all(int fd, const std::vector<std::uint8_t>& data) {
    std::size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = write(fd, data.data() + at, data.size() - at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

NewFile write_new_file(const std::string& folder, const std::string& base, const std::string& extension,
                       const std::vector<std::uint8_t>& bytes, const Naming& naming) {
    NewFile result;
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (std::string why = make_folder(folder.substr(0, slash)); !why.empty()) {
            result.error = why;
            return result;
        }
    }
    if (std::string why = make_folder(folder); !why.empty()) {
        result.error = why;
        return result;
    }
    const std::string first = folder + "/" + base + extension;
    // Without a name (O_TMPFILE) where the file system allows, else under a
    // hidden one that goes on any failure (pending/pending_file.h).
    pending::PendingFile file;
    if (const int e = file.open(folder, base + extension, 0644)) {
        result.error = "cannot write " + first + ": " + std::strerror(e);
        return result;
    }
    if (!write_all(file.fd(), bytes)) {
        result.error = "cannot write " + first + ": " + std::strerror(errno);
        return result;
    }
    const std::string name = first_free_name(base, extension, [&](const std::string& candidate) {
        // Placed only under a name no file has, even one made meanwhile.
        const int e = file.place_new(candidate);
        if (e == 0) return NameAttempt::Done;
        if (e == EEXIST) return NameAttempt::Taken;
        result.error = "cannot write " + folder + "/" + candidate + ": " + std::strerror(e);
        return NameAttempt::Failed;
    }, naming);
    const std::string path = name.empty() ? std::string() : folder + "/" + name;
    if (path.empty()) {
        if (result.error.empty()) {
            result.names_used_up = true;
            result.error = "too many files named " + folder + "/" + base + "*" + extension;
        }
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace files
