// Stream bookkeeping for the DOS file services stand-in.
#include "dosfile.h"

#include "test_support.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {
// Holds a stream from its successful dos_fopen until dos_fclose or dos_fcloseall takes it out.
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
        // The handler may change errno, so fopen's value is put back for the caller.
        const int error_number = errno;
        g_open_failure(name, error_number);
        errno = error_number;
    }
    return stream;
}

int dos_fclose(std::FILE* stream) {
    // A stream not in the list, such as one already closed, gives EOF and never reaches fclose.
    auto it = std::find(g_open.begin(), g_open.end(), stream);
    if (it == g_open.end()) return EOF;
    g_open.erase(it);
    return std::fclose(stream);
}

int dos_fcloseall() {
    int closed = 0;
    for (std::FILE* stream : g_open) {
        std::fclose(stream);
        // Counted even when fclose fails, since its result is not looked at.
        ++closed;
    }
    g_open.clear();
    return closed;
}

std::size_t dos_fread(void* buffer, std::size_t count, std::FILE* stream) {
    // With items of one byte the result is a byte count: 10 when 16 are asked for and 10 remain.
    return std::fread(buffer, 1, count, stream);
}

int dos_fseek_set(std::FILE* stream, long offset) { return std::fseek(stream, offset, SEEK_SET); }

int dos_fseek_end(std::FILE* stream) { return std::fseek(stream, 0, SEEK_END); }

namespace platform {
int dos_open_stream_count() { return static_cast<int>(g_open.size()); }
// The pointer holds until the next successful dos_fopen or dosfile_reset changes the string.
const char* last_opened_file() { return g_last_opened.c_str(); }
// Open streams and the failure handler stay; reset_all closes the streams itself beforehand.
void dosfile_reset() { g_last_opened.clear(); }
void set_open_failure_handler(OpenFailureHandler handler) { g_open_failure = handler; }
}  // namespace platform
