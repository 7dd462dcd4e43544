// Ending the program: through the handler tests put in, or by ending the process.
#include "dosexit.h"

#include <cstdio>
#include <cstdlib>

namespace {
ExitHandler g_handler = nullptr;
}

void set_exit_handler(ExitHandler handler) { g_handler = handler; }

void dos_exit(int code) {
    if (g_handler != nullptr) g_handler(code);
    std::fflush(stdout);
    std::exit(code);
}
