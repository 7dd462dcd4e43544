// Draws the slow odd files with the reference algorithm and prints each
// screen's hash, for tests/unit/slow_screens.txt. It takes hours; give it the
// file and rectangle numbers to run pieces side by side:
//   pembol_slow_screens [FILE RECT]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "screens.h"

int main(int argc, char** argv) {
    const auto files = odd::slow_files();
    for (std::size_t f = 0; f < files.size(); ++f)
        for (int r = 0; r < 4; ++r) {
            if (argc == 3 && (std::atoi(argv[1]) != static_cast<int>(f) || std::atoi(argv[2]) != r)) continue;
            const std::uint64_t h = odd::fresh_screen_hash(files[f], odd::kProgramRects[r], true);
            std::printf("%s %s %016" PRIx64 "\n", files[f].name.c_str(), odd::kProgramRects[r].name, h);
            std::fflush(stdout);
        }
    return 0;
}
