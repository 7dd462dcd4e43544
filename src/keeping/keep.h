// Keeping the coloured picture: the frame's picture rows (0 to 399, frame lines
// included, exactly as shown) as a 640 x 400 PNG in the user's pictures folder,
// in a folder "pembol" of its own, named after the picture and the time, never
// over an existing file. Nothing else is ever written.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "files/new_file.h"
#include "dos/backend.h"

namespace keeping {

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else ~/Pictures.
std::string pictures_folder();

using KeepResult = files::NewFile;

// Writes the PNG into `folder` (made when missing, with its parent), named
// `<picture>-YYYYMMDD-HHMMSS.png` after the picture file's name without its
// extension and the local time `when`; "-2", "-3" ... when that name is taken
// (write_new_file). On a failure no file is left behind.
KeepResult keep_picture_in(const std::string& folder, const std::string& picture_file, std::time_t when,
                           const std::uint8_t* frame, const platform::Rgb* palette16);

// The name a kept picture gets before any "-2": `<picture>-YYYYMMDD-HHMMSS.png`,
// the picture file's name without folder and extension (letters, digits, '-'
// and '_' only; "picture" when nothing is left) and the local time `when`.
std::string kept_file_name(const std::string& picture_file, std::time_t when);
// The same name without its extension, for other files named like a kept
// picture (a printed picture's PDF).
std::string kept_base_name(const std::string& picture_file, std::time_t when);

// Takes a kept picture (a PNG file's bytes and the file name suggested for
// it) the app's own way, for instance as a download in a browser, and says in
// `where` where it went; false leaves it to keep_picture, which writes it
// into the user's pictures folder.
using PictureTaker = bool (*)(const std::string& name, const std::vector<std::uint8_t>& png, std::string& where);
// Puts in the app's way to take kept pictures; nullptr takes it out again.
void set_picture_taker(PictureTaker taker);

// Keeps the picture in <pictures folder>/pembol, named after the picture file
// the program opened last (unless the app takes it its own way, see
// set_picture_taker), and tells the user where it went through the
// backend's notice, or why it failed there and on standard error. The file is
// written on a thread of its own (the notice is posted when it is done); where
// none can be started, at once.
void keep_picture(const std::uint8_t* frame, const platform::Rgb* palette16);

// How long the end of the program waits for pictures still being kept.
constexpr int kKeepEndWaitMs = 5000;
// Waits at most `limit_ms` until every picture being kept is written; false,
// with each one not written named on standard error, when time ran out.
bool wait_for_kept_pictures(int limit_ms);

}  // namespace keeping
