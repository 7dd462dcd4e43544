// pembol on the desktop: reads the command line, enters the folder of
// pictures, and runs the colouring book in an SDL2 window.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "program/PEMBOL.h"
#include "apps/desktop/command_line.h"
#include "dos/backend.h"
#include "dos/dosfile.h"
#include "backends/sdl/sdl_backend.h"
#include "book/features.h"
#include "book/scanning.h"

namespace {

// The installed pictures: next to the installed binary, else where the build
// was configured to install them.
std::string installed_pictures() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        std::string dir(self);
        dir.resize(dir.find_last_of('/') + 1);
        const std::string beside = dir + PEMBOL_PICTURES_FROM_BINARY;
        if (access((beside + "/default.sdf").c_str(), R_OK) == 0) {
            char real[PATH_MAX];
            if (realpath(beside.c_str(), real) != nullptr) return real;
        }
    }
    return PEMBOL_PICTURES_INSTALLED;
}

void tell_open_failure(const char* name, int error_number) {
    std::string full = name;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) full = std::string(cwd) + "/" + full;
    }
    const std::string hint = launcher::open_failure_hint(full, std::strerror(error_number), installed_pictures());
    std::fputs(hint.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    const launcher::Start start = launcher::read_arguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (start.action) {
        case launcher::Start::Action::Help:
            std::fputs(launcher::usage_text(installed_pictures()).c_str(), stdout);
            return 0;
        case launcher::Start::Action::Version:
            std::printf("pembol %s\n", PEMBOL_VERSION);
            return 0;
        case launcher::Start::Action::Fail:
            std::fputs(start.message.c_str(), stderr);
            return 2;
        case launcher::Start::Action::Run:
            break;
    }
    if (!start.folder.empty() && chdir(start.folder.c_str()) != 0) {
        std::fprintf(stderr, "pembol: %s: %s\n", start.folder.c_str(), std::strerror(errno));
        return 2;
    }
    platform::set_open_failure_handler(tell_open_failure);
    platform::attach_features();
    platform::set_backend(platform::sdl_backend());
    if (start.input != launcher::Start::Input::Mouse) {
        // The program's own keyboard mode, with the key repeat it sets for it.
        pembol::kontrol = 2;
        tushiz();
        platform::set_keys_lead_pointer(true);
    }
    if (start.input == launcher::Start::Input::Scan)
        platform::start_scanning(platform::scan_speed_named(start.scan_speed).value_or(platform::ScanSpeed::Medium));
    return pembol_main();
}
