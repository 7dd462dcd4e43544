// Stand-in for the DOS directory search (find first / find next) over the
// current directory. A pattern "*.ext" matches regular files (or links to them)
// whose names end in ".ext" without regard to case, leaving out hidden names
// (starting with "."), directories, and names longer than dos_max_name bytes.
// Matches come sorted by name, byte by byte, so every run lists them alike.
#pragma once

constexpr int dos_max_name = 39;

struct ffblk {
    char ff_name[dos_max_name + 1];
    int ff_index;   // position of this match in the search
};

// 0 with the first match in `block`, -1 when nothing matches.
int findfirst(const char* pattern, ffblk* block, int attributes);
// 0 with the next match in `block`, -1 when the search has run out (the block
// then keeps the name it last delivered).
int findnext(ffblk* block);

// Whether a file of this name would be listed by a search for `pattern`
// (the name rules above, without looking at the file).
bool dos_name_matches(const char* name, const char* pattern);

namespace platform {
// Forgets the last search's matches.
void dosdir_reset();
}  // namespace platform
