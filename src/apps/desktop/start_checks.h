// What the desktop program says on standard error at start-up about the
// folder it runs in, beyond the program's own messages: a start-up picture
// that is there but is no picture file, and a folder whose pictures cannot be
// listed. The program goes on as ever; the line only tells the user why the
// page is black or the chooser empty.
#pragma once

#include <string>

namespace launcher {

// The line for a start-up picture at `full_path` that is a regular file but
// not a well-formed picture, in the picture format's words (as
// `pembol-sdf check` gives them); empty for a good picture, and for one that
// is missing or no regular file (the program says so itself).
std::string start_picture_line(const std::string& full_path);

// The line for a folder whose entries cannot be read (the chooser would list
// nothing); empty when they can.
std::string unlisted_folder_line(const std::string& folder);

}  // namespace launcher
