// Ending the program: through the handler put in, or by ending the process.
#include "dos/dosexit.h"

#include <cstdio>
#include <cstdlib>

namespace {
ExitHandler g_handler = nullptr;
int g_catchers = 0;
[[noreturn]] void end_by_throwing(int code) { throw platform::ProgramEnded{code}; }
}  // namespace

void set_exit_handler(ExitHandler handler) { g_handler = handler; }

void dos_exit(int code) {
    if (g_handler != nullptr) g_handler(code);
    std::fflush(stdout);
    std::exit(code);
}

namespace platform {

void dosexit_reset() { g_handler = g_catchers > 0 ? end_by_throwing : nullptr; }

CatchExit::CatchExit() {
    if (g_catchers++ == 0) set_exit_handler(end_by_throwing);
}

CatchExit::~CatchExit() {
    if (--g_catchers == 0) set_exit_handler(nullptr);
}

}  // namespace platform
