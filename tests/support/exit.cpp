// Running a piece of the program with its exit caught.
#include "support/exit.h"

namespace support {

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
