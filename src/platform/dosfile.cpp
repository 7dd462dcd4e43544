// Stream bookkeeping for the DOS file services stand-in.
#include "dosfile.h"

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

int dos_open_stream_count() { return static_cast<int>(g_open.size()); }
