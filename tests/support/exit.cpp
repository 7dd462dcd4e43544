// Catching the program's exit.
#include "support/exit.h"

#include "platform/dosexit.h"

namespace support {

namespace {
[[noreturn]] void end_by_throwing(int code) { throw ProgramEnded{code}; }
int g_catchers = 0;  // catches nest: the outermost one puts the process's end back
}  // namespace

CatchExit::CatchExit() {
    if (g_catchers++ == 0) set_exit_handler(end_by_throwing);
}

CatchExit::~CatchExit() {
    if (--g_catchers == 0) set_exit_handler(nullptr);
}

std::optional<int> exit_code_of(const std::function<void()>& body) {
    CatchExit catching;
    try {
        body();
    } catch (const ProgramEnded& ended) {
        return ended.code;
    }
    return std::nullopt;
}

}  // namespace support
