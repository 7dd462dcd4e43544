// The user's home folder, where the book's own folders (pictures, state) are
// found when the freedesktop variables do not name them.
#pragma once

#include <string>

namespace files {

// $HOME, else the password database's home of this user, else "/".
std::string home_folder();

}  // namespace files
