// Odd files that take the byte-by-byte algorithm minutes to hours to draw:
// their screens at the program's rectangles, drawn once with the reference
// algorithm (pembol_slow_screens, from a fresh state) and kept as frame hashes
// in slow_screens.txt ("file rectangle hash" lines), drawn here by the
// program's decoder.
#include <gtest/gtest.h>

#include <cinttypes>
#include <fstream>
#include <map>
#include <set>

#include "screens.h"

namespace {

TEST(SlowOddFiles, DrawTheReferenceScreens) {
    std::ifstream in(SLOW_SCREENS);
    ASSERT_TRUE(in) << "cannot read " << SLOW_SCREENS;
    std::map<std::string, odd::File> files;
    for (auto& f : odd::slow_files()) files[f.name] = f;
    std::set<std::string> seen;
    std::string file, rect, hash;
    while (in >> file >> rect >> hash) {
        SCOPED_TRACE(file + " at " + rect);
        ASSERT_EQ(files.count(file), 1u) << "not a slow odd file";
        const odd::Rect* r = nullptr;
        for (const auto& p : odd::kProgramRects)
            if (rect == p.name) r = &p;
        ASSERT_NE(r, nullptr) << "not one of the program's rectangles";
        char got[17];
        std::snprintf(got, sizeof got, "%016" PRIx64, odd::fresh_screen_hash(files[file], *r, false));
        EXPECT_EQ(hash, got);
        seen.insert(file);
    }
    for (const auto& [name, f] : files) EXPECT_EQ(seen.count(name), 1u) << name << " has no reference screen";
}

}  // namespace
