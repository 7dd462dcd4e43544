// Keeping the coloured picture as a PNG in the user's pictures folder.
#include "book/keep.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "book/free_name.h"
#include "dos/dosfile.h"
#include "book/history.h"
#include "book/png_writer.h"

namespace platform {

namespace {

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

// XDG_PICTURES_DIR from a user-dirs.dirs file: "$HOME/..." or an absolute
// path, in double quotes. Empty when the file or the line is not there.
std::string pictures_from_user_dirs(const std::string& file, const std::string& home) {
    // Read with stdio: the browser build links this file too, and iostreams
    // would more than double the size of its program.
    std::FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr) return {};
    std::string text;
    char block[4096];
    // A settings file of a few lines; anything past 64 KiB is not one.
    for (std::size_t n; text.size() < 65536 && (n = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
    std::fclose(in);
    std::size_t next = 0;
    while (next < text.size()) {
        const std::size_t end = std::min(text.find('\n', next), text.size());
        std::string line = text.substr(next, end - next);
        next = end + 1;
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (value.empty() || value[0] != '/') continue;
        // "$HOME/" alone means no pictures folder of its own.
        if (value == home || value == home + "/") continue;
        return value;
    }
    return {};
}

// The picture file's name without folder and extension, with only letters,
// digits, '-' and '_' (others become '_'); "picture" when nothing is left.
std::string picture_stem(const std::string& file) {
    std::string name = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) c = '_';
    }
    return name.empty() ? "picture" : name;
}

// The local time as YYYYMMDD-HHMMSS.
std::string time_stamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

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

std::string pictures_folder() {
    const std::string home = home_folder();
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') config = xdg;
    else config = home + "/.config";
    std::string dir = pictures_from_user_dirs(config + "/user-dirs.dirs", home);
    return dir.empty() ? home + "/Pictures" : dir;
}

KeepResult keep_picture_in(const std::string& folder, const std::string& picture_file, std::time_t when,
                           const std::uint8_t* frame, const Rgb* palette16) {
    KeepResult result;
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
    const std::vector<std::uint8_t> png =
        png_indexed(frame, kScreenWidth, kPictureRows, kScreenWidth, palette16, 16);

    const std::string base = folder + "/" + picture_stem(picture_file) + "-" + time_stamp(when);
    const std::string path = first_free_name(base, ".png", [&](const std::string& candidate) {
        // O_EXCL: never over a file that is there, even one made meanwhile.
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) return NameAttempt::Taken;
            result.error = "cannot write " + candidate + ": " + std::strerror(errno);
            return NameAttempt::Failed;
        }
        const bool written = write_all(fd, png);
        const int write_errno = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            unlink(candidate.c_str());
            result.error = "cannot write " + candidate + ": " + std::strerror(written ? errno : write_errno);
            return NameAttempt::Failed;
        }
        return NameAttempt::Done;
    });
    if (path.empty()) {
        if (result.error.empty()) result.error = "too many pictures named " + base + "*.png";
        return result;
    }
    result.ok = true;
    result.path = path;
    return result;
}

std::string kept_file_name(const std::string& picture_file, std::time_t when) {
    return picture_stem(picture_file) + "-" + time_stamp(when) + ".png";
}

namespace {

// A backend that takes the picture its own way (a download) has no folder to
// look into for names in use: two keeps within the same second are told
// apart here, "-2", "-3", as in the folder. The last name given is enough,
// since the time only goes forward.
std::string next_taken_name(const std::string& picture_file, std::time_t when) {
    static std::string last_base;
    static int last_n = 0;
    const std::string base = kept_file_name(picture_file, when);
    last_n = base == last_base ? last_n + 1 : 1;
    last_base = base;
    if (last_n == 1) return base;
    std::string name = base.substr(0, base.size() - 4);
    return name.append("-").append(std::to_string(last_n)).append(".png");
}

}  // namespace

void keep_picture(const std::uint8_t* frame, const Rgb* palette16) {
    Backend* b = backend();
    const std::time_t now = std::time(nullptr);
    if (b != nullptr) {
        std::string where;
        if (b->take_kept_picture(next_taken_name(last_opened_file(), now),
                                 png_indexed(frame, kScreenWidth, kPictureRows, kScreenWidth, palette16, 16), where)) {
            b->show_notice("picture kept as " + where);
            return;
        }
    }
    const KeepResult result = keep_picture_in(pictures_folder() + "/pembol", last_opened_file(), now, frame, palette16);
    if (result.ok) {
        if (b != nullptr) b->show_notice("picture kept in " + result.path);
        return;
    }
    std::fprintf(stderr, "pembol: could not keep the picture: %s\n", result.error.c_str());
    std::fflush(stderr);
    if (b != nullptr) b->show_notice("could not keep the picture: " + result.error);
}

}  // namespace platform
