// pembol on the desktop: reads the command line, enters the folder of
// pictures, and runs the colouring book in an SDL2 window.
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/desktop/command_line.h"
#include "apps/desktop/start_checks.h"
#include "dos/backend.h"
#include "dos/dosfile.h"
#include "backends/sdl/sdl_backend.h"
#include "scanning/scanning.h"
#include "book/start.h"
#include "colourings/state_folder.h"
#include "keeping/print_job.h"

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

// A file name as the user can find it: relative names from the current folder.
std::string full_path(const char* name) {
    std::string full = name;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) full = std::string(cwd) + "/" + full;
    }
    return full;
}

void tell_open_failure(const char* name, int error_number) {
    const std::string hint = launcher::open_failure_hint(full_path(name), std::strerror(error_number), installed_pictures());
    std::fputs(hint.c_str(), stderr);
    std::fflush(stderr);
}

// A hang-up (the terminal closed, the session ended) ends the program as
// SIGTERM does: handed on as SIGTERM, which the window turns into a quit at
// its next wait.
void end_as_terminated(int) { kill(getpid(), SIGTERM); }

void set_up_signals() {
    // A message to a standard error that nobody reads any more (a closed
    // pipe) must not end the program and lose the colouring: the write just fails.
    signal(SIGPIPE, SIG_IGN);
    struct sigaction hang_up {};
    hang_up.sa_handler = end_as_terminated;
    sigemptyset(&hang_up.sa_mask);
    hang_up.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &hang_up, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const launcher::Start start = launcher::read_arguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (start.action) {
        case launcher::Start::Action::Help:
            std::fputs(launcher::usage_text(installed_pictures(), colourings::state_folder()).c_str(), stdout);
            return 0;
        case launcher::Start::Action::Forget: {
            const std::string folder = colourings::state_folder();
            const colourings::Forgotten forgotten = colourings::forget_colourings(folder);
            std::printf("pembol: removed %d kept colouring%s from %s\n", forgotten.removed,
                        forgotten.removed == 1 ? "" : "s", folder.c_str());
            if (!forgotten.error.empty()) {
                std::fprintf(stderr, "pembol: %s\n", forgotten.error.c_str());
                return 1;
            }
            return 0;
        }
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
    set_up_signals();
    // What is wrong with the folder, told before the program shows it.
    std::string here = full_path("");
    if (here.size() > 1) here.pop_back();  // the folder's name without its last '/'
    std::fputs(launcher::unlisted_folder_line(here).c_str(), stderr);
    std::fputs(launcher::start_picture_line(full_path("default.sdf")).c_str(), stderr);
    std::fflush(stderr);
    // Static: what is still being written is written when the program ends,
    // by its return or by the program's own exit.
    static colourings::FolderStorage colourings(colourings::state_folder());
    book::App app;
    app.backend = platform::sdl_backend();
    app.storage = &colourings;
    switch (start.input) {
        case launcher::Start::Input::Mouse: app.input = book::Input::Mouse; break;
        case launcher::Start::Input::Keyboard: app.input = book::Input::Keyboard; break;
        case launcher::Start::Input::Scan: app.input = book::Input::Scan; break;
    }
    app.scan_speed = scanning::scan_speed_named(start.scan_speed).value_or(scanning::ScanSpeed::Medium);
    // Without the pointer, the window follows the keys wherever the pointer is.
    if (app.input != book::Input::Mouse) platform::set_keys_lead_pointer(true);
    book::Host host;
    host.print = keeping::print_shown_picture;
    host.open_failure = tell_open_failure;
    return book::run_book(app, host);
}
