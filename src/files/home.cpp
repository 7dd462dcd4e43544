// The user's home folder: $HOME, else the password database's.
#include "files/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace files {

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

}  // namespace files
