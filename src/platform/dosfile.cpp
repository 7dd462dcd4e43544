// Stream bookkeeping for the DOS file services stand-in.
#include "dosfile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {
std::vector<std::FILE*> g_open;
std::string g_last_opened;
platform::OpenFailureHandler g_open_failure = nullptr;
}

std::FILE* dos_fopen(const char* name, const char* mode) {
    std::FILE* stream = std::fopen(name, mode);
    if (stream != nullptr) {
        g_open.push_back(stream);
        g_last_opened = name;
    } else if (g_open_failure != nullptr) {
        const int error_number = errno;
        g_open_failure(name, error_number);
        errno = error_number;
    }
    return stream;
}

int dos_fclose(std::FILE* stream) {
    auto it = std::find(g_open.begin(), g_open.end(), stream);
    if (it == g_open.end()) return EOF;
    g_open.erase(it);
    return std::fclose(stream);
}

int dos_fcloseall() {
    int closed = 0;
    for (std::FILE* stream : g_open) {
        std::fclose(stream);
        ++closed;
    }
    g_open.clear();
    return closed;
}

int dos_open_stream_count() { return static_cast<int>(g_open.size()); }

namespace platform {
const char* last_opened_file() { return g_last_opened.c_str(); }
void dosfile_reset() { g_last_opened.clear(); }
void set_open_failure_handler(OpenFailureHandler handler) { g_open_failure = handler; }
}  // namespace platform
