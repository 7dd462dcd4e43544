// Stream bookkeeping for the DOS file services stand-in.
#include "dosfile.h"

#include "test_support.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<std::FILE*> g_open;
}

std::FILE* dos_fopen(const char* name, const char* mode) {
    std::FILE* stream = std::fopen(name, mode);
    if (stream != nullptr) g_open.push_back(stream);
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

std::size_t dos_fread(void* buffer, std::size_t count, std::FILE* stream) {
    return std::fread(buffer, 1, count, stream);
}

int dos_fseek_set(std::FILE* stream, long offset) { return std::fseek(stream, offset, SEEK_SET); }

int dos_fseek_end(std::FILE* stream) { return std::fseek(stream, 0, SEEK_END); }

namespace platform {
int dos_open_stream_count() { return static_cast<int>(g_open.size()); }
}  // namespace platform
