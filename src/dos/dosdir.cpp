// The directory search over the current directory. A find-first takes a sorted
// snapshot of the matches; find-next walks it.
#include "dos/dosdir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "dos/hooks.h"

namespace {

// One list serves every search, so a new findfirst replaces it under any block still being
// stepped.
std::vector<std::string> g_matches;

bool ends_with_ignoring_case(const std::string& name, const std::string& tail) {
    if (name.size() < tail.size()) return false;
    for (std::size_t n = 0; n < tail.size(); ++n) {
        unsigned char a = static_cast<unsigned char>(name[name.size() - tail.size() + n]);
        unsigned char b = static_cast<unsigned char>(tail[n]);
        // DOS names compare case-blind in ASCII, whatever the user's locale.
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(a) != lower(b)) return false;
    }
    return true;
}

// Patterns are of the form "*.ext" (or "*" for every file).
bool matches(const std::string& name, const char* pattern) {
    if (name.empty() || name[0] == '.') return false;  // hidden
    // deliver copies without a bound of its own and relies on this limit: 39 bytes leave one of
    // the 40 for the ending zero.
    if (name.size() > static_cast<std::size_t>(dos_max_name)) return false;  // would not fit a name buffer
    std::string p = pattern;
    if (p == "*" || p == "*.*") return true;
    // "*.ext" leaves ".ext" as the tail, so "A.EXT" matches; a pattern without a leading star must
    // equal the name exactly, case included.
    if (p.size() >= 1 && p[0] == '*') return ends_with_ignoring_case(name, p.substr(1));
    return name == p;
}

void deliver(ffblk* block, int index) {
    std::memset(block->ff_name, 0, sizeof block->ff_name);
    std::memcpy(block->ff_name, g_matches[index].data(), g_matches[index].size());
    block->ff_index = index;
}

}  // namespace

int findfirst(const char* pattern, ffblk* block, int /*attributes*/) {
    platform::device_hooks().folder_wanted.publish();
    g_matches.clear();
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (!matches(name, pattern)) continue;
            struct stat info;
            if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;  // follows links
            g_matches.push_back(name);
        }
        closedir(dir);
    }
    std::sort(g_matches.begin(), g_matches.end());
    if (g_matches.empty()) return -1;
    deliver(block, 0);
    return 0;
}

int findnext(ffblk* block) {
    // The position lives in the caller's block: with three matches, index 2 gives 3 and ends the
    // search, and the unchanged index makes further calls fail too.
    int next = block->ff_index + 1;
    if (next < 0 || next >= static_cast<int>(g_matches.size())) return -1;
    deliver(block, next);
    return 0;
}

bool dos_name_matches(const char* name, const char* pattern) { return name != nullptr && matches(name, pattern); }

// After this findnext returns -1 for any block until another findfirst finds something.
void platform::dosdir_reset() { g_matches.clear(); }
