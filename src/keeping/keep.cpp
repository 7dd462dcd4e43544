// Keeping the coloured picture as a PNG in the user's pictures folder.
#include "keeping/keep.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <cstdlib>
#include <vector>

#include "dos/dosfile.h"
#include "dos/frame.h"
#include "files/new_file.h"
#include "png/png_writer.h"
#include "files/home.h"
#include "files/small_file.h"
#include "language/words.h"

namespace keeping {

using platform::kPictureRows;
using files::home_folder;
using files::read_small_file;
using files::write_new_file;
using platform::Backend;
using platform::Rgb;
using platform::backend;
using platform::frame;
using platform::kScreenWidth;
using platform::last_opened_file;
using png::png_indexed;

namespace {

// XDG_PICTURES_DIR from a user-dirs.dirs file: "$HOME/..." or an absolute
// path, in double quotes. Empty when the file or the line is not there.
std::string pictures_from_user_dirs(const std::string& file, const std::string& home) {
    // The file is a few lines long; anything that is not a small regular file
    // (a FIFO, a link to /dev/zero, a huge file) counts as no file at all.
    constexpr std::size_t kUserDirsLimit = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::string error;
    int error_number = 0;
    if (!read_small_file(file, kUserDirsLimit, bytes, error, error_number)) return {};
    // Split by hand, not with a string stream: the browser build links this
    // file too, and iostreams would more than double the size of its program.
    const std::string text(bytes.begin(), bytes.end());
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
    return write_new_file(folder, kept_base_name(picture_file, when), ".png",
                          png_indexed(frame, kScreenWidth, kPictureRows, kScreenWidth, palette16, 16));
}

std::string kept_base_name(const std::string& picture_file, std::time_t when) {
    return picture_stem(picture_file) + "-" + time_stamp(when);
}

std::string kept_file_name(const std::string& picture_file, std::time_t when) {
    return kept_base_name(picture_file, when) + ".png";
}

namespace {

// An app that takes the picture its own way (a download) has no folder to
// look into for names in use: two keeps within the same second are told
// apart here, "-2", "-3", as in the folder. The last name given is enough,
// since the time only goes forward.
std::string next_taken_name(const std::string& picture_file, std::time_t when) {
    static std::string last_base;
    static int last_n = 0;
    const std::string base = kept_base_name(picture_file, when);
    last_n = base == last_base ? last_n + 1 : 1;
    last_base = base;
    std::string name = base;
    if (last_n > 1) name.append("-").append(std::to_string(last_n));
    return name.append(".png");
}

PictureTaker g_taker = nullptr;

}  // namespace

namespace {

// The keeps being written on threads of their own: the end of the program
// waits for them, a bounded time.
struct Keeping {
    std::mutex lock;
    std::condition_variable done;
    std::vector<std::string> writing;  // the files' names, as far as known

    bool wait(int limit_ms) {
        std::unique_lock<std::mutex> hold(lock);
        if (done.wait_for(hold, std::chrono::milliseconds(limit_ms), [&] { return writing.empty(); })) return true;
        for (const std::string& name : writing)
            std::fprintf(stderr, _("pembol: the picture %s was not kept: the disk did not finish writing it in time\n"),
                         name.c_str());
        std::fflush(stderr);
        return false;
    }
};
// Never freed: a write that outlasted the end's wait may still finish while
// the process ends.
Keeping& keeping() {
    static Keeping* k = new Keeping;
    return *k;
}

// Made at the first keep; its end, at the program's, waits for the writes.
struct WaitAtTheEnd {
    ~WaitAtTheEnd() { keeping().wait(kKeepEndWaitMs); }
};

// Writes the picture and tells how it went: in the title (posted, since it
// may run on a thread of its own) and, when it failed, on standard error.
void write_kept_picture(const std::string& folder, const std::string& picture_file, std::time_t when,
                        const std::vector<std::uint8_t>& rows, const std::array<Rgb, 16>& palette, bool posted) {
    KeepResult result;
    try {
        result = keep_picture_in(folder, picture_file, when, rows.data(), palette.data());
    } catch (const std::bad_alloc&) {
        result.error = _("there is not enough memory");
    }
    Backend* b = backend();
    auto tell = [&](const std::string& text) {
        if (b == nullptr) return;
        if (posted) b->post_notice(text);
        else b->show_notice(text);
    };
    if (result.ok) {
        tell(language::format(_("picture kept in %s"), result.path.c_str()));
        return;
    }
    std::fprintf(stderr, _("pembol: could not keep the picture: %s\n"), result.error.c_str());
    std::fflush(stderr);
    tell(language::format(_("could not keep the picture: %s"), result.error.c_str()));
}

}  // namespace
void set_picture_taker(PictureTaker taker) { g_taker = taker; }

void keep_picture(const std::uint8_t* frame, const Rgb* palette16) {
    Backend* b = backend();
    const std::time_t now = std::time(nullptr);
    if (g_taker != nullptr) {
        std::string where;
        if (g_taker(next_taken_name(last_opened_file(), now),
                    png_indexed(frame, kScreenWidth, kPictureRows, kScreenWidth, palette16, 16), where)) {
            if (b != nullptr) b->show_notice(language::format(_("picture kept as %s"), where.c_str()));
            return;
        }
    }
    // The rows as shown now, written off the window's thread: a slow disk
    // never holds the window up.
    const std::string folder = pictures_folder() + "/pembol", picture_file = last_opened_file();
    std::vector<std::uint8_t> rows;
    std::array<Rgb, 16> palette{};
    try {
        rows.assign(frame, frame + std::size_t{kScreenWidth} * kPictureRows);
    } catch (const std::bad_alloc&) {
        const char* why = _("there is not enough memory");
        std::fprintf(stderr, _("pembol: could not keep the picture: %s\n"), why);
        if (b != nullptr) b->show_notice(language::format(_("could not keep the picture: %s"), why));
        return;
    }
    std::copy(palette16, palette16 + 16, palette.begin());
    static WaitAtTheEnd wait_at_the_end;
    Keeping& k = keeping();
    const std::string name = folder + "/" + kept_file_name(picture_file, now);
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        k.writing.push_back(name);
    }
    auto done = [&k, name] {
        const std::lock_guard<std::mutex> hold(k.lock);
        k.writing.erase(std::find(k.writing.begin(), k.writing.end(), name));
        k.done.notify_all();
    };
    try {
        std::thread([=, rows = std::move(rows)] {
            write_kept_picture(folder, picture_file, now, rows, palette, true);
            done();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: written here and now.
        write_kept_picture(folder, picture_file, now, rows, palette, false);
        done();
    }
}

bool wait_for_kept_pictures(int limit_ms) { return keeping().wait(limit_ms); }

}  // namespace keeping
