// The picture file list: which directory entries count as pictures, in which
// order, the names written on the nine rows, the count in disdosya and the name
// taken into fit, over real folders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "program/DOSYAADI.h"
#include "program/GLOBALS.h"
#include "dos/graphics.h"
#include "harness.h"
#include "support/cases.h"

namespace {

using test::count_not;

// One entry of the folder a case lists.
struct Entry {
    // The kind decides how make() puts the entry on disk: the two file kinds get contents, and a
    // read-only one then loses its write permission, while a folder or link merely carries a name
    // that may end like a picture's.
    enum Kind { File, ReadOnlyFile, Folder, Link } kind;
    std::string name;
    std::string target;  // for links
};

// These four helpers keep the case tables to one short call per entry. The target stays empty
// except for a link, since make() reads it for that kind alone.
Entry file(const std::string& name) { return {Entry::File, name, ""}; }
Entry read_only(const std::string& name) { return {Entry::ReadOnlyFile, name, ""}; }
Entry folder(const std::string& name) { return {Entry::Folder, name, ""}; }
Entry link(const std::string& name, const std::string& target) { return {Entry::Link, name, target}; }

// "p000.sdf", "p001.sdf", ...: numbered pictures, which sort in their numbers' order.
std::string numbered(int n) {
    // Three digits with leading zeros make byte order equal number order up to p999.sdf; a
    // p1000.sdf would sort before p999.sdf. The largest folder here ends at p299.sdf, eight
    // characters and a NUL.
    char name[16];
    std::snprintf(name, sizeof name, "p%03d.sdf", n);
    return name;
}
// Makes entries 0 to count - 1, so numbered_files(3) gives p000.sdf to p002.sdf.
std::vector<Entry> numbered_files(int count) {
    std::vector<Entry> entries;
    for (int n = 0; n < count; ++n) entries.push_back(file(numbered(n)));
    return entries;
}
// Both ends count: numbered_names(3, 11) gives nine names, one for each row of a full list.
std::vector<std::string> numbered_names(int from, int to) {  // inclusive
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) names.push_back(numbered(n));
    return names;
}

const std::string kLongest = std::string(35, 'a') + ".sdf";   // 39 bytes: fits fit with its NUL
const std::string kTooLong = std::string(36, 'b') + ".sdf";   // 40 bytes
// A hex escape runs on for as long as hex digits follow; it ends here because "i" is not one. The
// constant must stay above kMixedPictures, which copies it during start-up.
const std::string kNonAscii = "\xc3\xa7icek.sdf";             // "cicek" with a c-cedilla, in UTF-8

// The mixed folder: pictures among entries that are not pictures.
std::vector<Entry> mixed_folder() {
    // Seven of the sixteen entries are pictures, so the cases on this folder expect a count of 8.
    // They are given out of order, so the list cannot come out sorted merely because they were
    // made that way.
    return {
        file("kedi.sdf"),
        file("Zebra.sdf"),        // an upper-case first letter sorts before every lower-case one
        file("ARI.SDF"),          // the extension without regard to case
        file("balik.Sdf"),
        read_only("salt.sdf"),    // read-only files are pictures like any other
        link("bag.sdf", "kedi.sdf"),
        file(kNonAscii),          // bytes from 0x80 up sort after all of ASCII
        file("notlar.txt"),
        file("kedi.sdf.bak"),
        file("sdf"),
        file("xsdf"),
        file(".gizli.sdf"),       // hidden
        file(".sdf"),             // hidden
        folder("klasor.sdf"),
        link("kopuk.sdf", "yok.sdf"),          // a link to nothing
        link("klasorbag.sdf", "klasor.sdf"),   // a link to a folder
    };
}
// Sorted by unsigned byte: "A" is 0x41, "Z" 0x5A, "b" 0x62, and the last name starts with 0xC3.
// Compared as signed bytes, that one would be negative and come first. "bag" precedes "balik"
// because "g" comes before "l".
const std::vector<std::string> kMixedPictures = {"ARI.SDF", "Zebra.sdf", "bag.sdf", "balik.Sdf",
                                                 "kedi.sdf", "salt.sdf", kNonAscii};

struct ListCase {
    const char* what;
    std::vector<Entry> entries;
    // Index in the sorted list of the name on the top row, counted from 0.
    std::int16_t ilk;
    // Also an index in the whole sorted list, not a row number: with ilk 250, a secim of 255 is
    // the sixth row and takes p255.sdf.
    std::int16_t secim;
    std::vector<std::string> rows;  // the names of rows 0 to 8; rows past the end stay empty
    // The name expected in pembol::fit after the call; kFitBefore where the folder has no picture.
    std::string fit;
    // One more than the number of pictures, so 4 for three files and 1 for an empty folder.
    std::int16_t disdosya;
};

// Put into fit before the call. No case has an entry of this name, so finding it afterwards proves
// that fit was left alone.
const char* const kFitBefore = "before.sdf";

// The selection rule behind the table: the rows cover ilk to ilk + 8. A secim on a filled row
// takes that name, one on an empty row takes the last picture, and one outside the rows takes the
// very first picture, even if it is scrolled out of view. With twelve files and ilk 4 the rows
// cover 4 to 12, so secim 12 gives p011.sdf; with ilk 3 they end at 11, so the same secim gives
// p000.sdf. Entries 255 and 256 check that indexes are not cut to eight bits.
std::vector<ListCase> list_cases() {
    return {
        {"three files, the third selected", numbered_files(3), 0, 2, numbered_names(0, 2), numbered(2), 4},
        {"three files, the first selected", numbered_files(3), 0, 0, numbered_names(0, 2), numbered(0), 4},
        {"three files, the second selected", numbered_files(3), 0, 1, numbered_names(0, 2), numbered(1), 4},
        {"three files, a selection past the last takes the last", numbered_files(3), 0, 5, numbered_names(0, 2),
         numbered(2), 4},
        {"three files, a selection past the visible rows takes the first", numbered_files(3), 0, 9,
         numbered_names(0, 2), numbered(0), 4},
        {"nine files fill the nine rows", numbered_files(9), 0, 8, numbered_names(0, 8), numbered(8), 10},
        {"nine files from the second: the ninth row stays empty", numbered_files(9), 1, 4, numbered_names(1, 8),
         numbered(4), 10},
        {"nine files from the second, the empty ninth row selected: the last", numbered_files(9), 1, 9,
         numbered_names(1, 8), numbered(8), 10},
        {"twelve files from the fourth, a selection above the rows: the first", numbered_files(12), 3, 1,
         numbered_names(3, 11), numbered(0), 13},
        {"twelve files from the fourth, the top row selected", numbered_files(12), 3, 3, numbered_names(3, 11),
         numbered(3), 13},
        {"twelve files from the fourth, the bottom row selected", numbered_files(12), 3, 11,
         numbered_names(3, 11), numbered(11), 13},
        {"twelve files from the fourth, a selection below the rows: the first", numbered_files(12), 3, 12,
         numbered_names(3, 11), numbered(0), 13},
        {"twelve files from the fifth, the empty ninth row selected: the last", numbered_files(12), 4, 12,
         numbered_names(4, 11), numbered(11), 13},
        {"300 files from 250, entry 255 selected", numbered_files(300), 250, 255, numbered_names(250, 258),
         numbered(255), 301},
        {"300 files from 250, entry 256 selected", numbered_files(300), 250, 256, numbered_names(250, 258),
         numbered(256), 301},
        {"300 files from 291, the last entry selected", numbered_files(300), 291, 299, numbered_names(291, 299),
         numbered(299), 301},
        {"300 files from 292, the empty ninth row selected: the last", numbered_files(300), 292, 300,
         numbered_names(292, 299), numbered(299), 301},
        {"300 files from the first, a selection of 2", numbered_files(300), 0, 2, numbered_names(0, 8), numbered(2),
         301},
        {"pictures among other entries, sorted byte by byte", mixed_folder(), 0, 2, kMixedPictures, "bag.sdf", 8},
        {"pictures among other entries, the last selected", mixed_folder(), 0, 6, kMixedPictures, kNonAscii, 8},
        {"pictures among other entries, past the last", mixed_folder(), 0, 7, kMixedPictures, kNonAscii, 8},
        {"a 39-byte name is listed and a 40-byte one left out",
         {file(kLongest), file(kTooLong), file("kisa.sdf")}, 0, 0, {kLongest, "kisa.sdf"}, kLongest, 3},
        {"a 39-byte name is listed and a 40-byte one left out, the second selected",
         {file(kLongest), file(kTooLong), file("kisa.sdf")}, 0, 1, {kLongest, "kisa.sdf"}, "kisa.sdf", 3},
        {"no picture at all: fit is kept", {file("resim.txt"), folder("klasor.sdf"), file(".gizli.sdf")}, 0, 0, {},
         kFitBefore, 1},
        {"no picture at all, a selection past the end: fit is still kept",
         {file("resim.txt"), folder("klasor.sdf"), file(".gizli.sdf")}, 0, 3, {}, kFitBefore, 1},
        {"an empty folder", {}, 0, 1, {}, kFitBefore, 1},
    };
}

// Graphics must be started before dosyaadi() draws, so SetUp does it after the base class has set
// up. Each test then makes its own entries.
class FileListTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start_graphics();
    }

    // An ASSERT in here leaves this helper but not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there as well.
    void make(const Entry& e) {
        switch (e.kind) {
            case Entry::File:
            case Entry::ReadOnlyFile: {
                // The temporary stream closes at the end of this statement, so the contents are
                // written before the chmod below takes write permission away.
                std::ofstream(entry_path(e.name)) << "picture";
                if (e.kind == Entry::ReadOnlyFile) {
                    ASSERT_EQ(chmod(entry_path(e.name).c_str(), 0444), 0);
                }
                break;
            }
            case Entry::Folder: ASSERT_EQ(mkdir(entry_path(e.name).c_str(), 0755), 0); break;
            // symlink() does not need its target to exist, which allows the link to nothing. A
            // relative target is looked up from the link's own folder, so "kedi.sdf" means the
            // entry beside it.
            case Entry::Link: ASSERT_EQ(symlink(e.target.c_str(), entry_path(e.name).c_str()), 0); break;
        }
    }

    std::string entry_path(const std::string& name) const { return path(name); }
};

// The names on the list rows from y 245 in steps of 15 at x 20, white on black,
// written with the font on the tests' painter, not with the program's text call.
support::Image rows_showing(const std::vector<std::string>& names, std::uint8_t colour = WHITE) {
    // Row r starts at y 245 + 15 * r, which puts the ninth at 365. The cut counts bytes, so the
    // 39-byte name shows as twenty letters "a" although fit must hold it whole.
    support::Image screen = support::screen();
    // Cut at the list box's edge, x 180: twenty characters.
    for (std::size_t r = 0; r < names.size(); ++r)
        screen.text(20, 245 + 15 * static_cast<int>(r), names[r].substr(0, 20), colour);
    return screen;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class FileListCaseTest : public FileListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FileListCaseTest, ListsCountsAndTakesTheSelectedName) {
    const ListCase& c = GetParam();
    for (const Entry& e : c.entries) ASSERT_NO_FATAL_FAILURE(make(e));
    // Names are drawn in the current colour, so it is set to the one rows_showing() uses by
    // default.
    setcolor(WHITE);
    std::strcpy(pembol::fit, kFitBefore);
    // No case expects 0, so a call that failed to store its count would show up.
    pembol::disdosya = 0;

    dosyaadi(c.ilk, c.secim);

    EXPECT_EQ(pembol::disdosya, c.disdosya);
    EXPECT_STREQ(pembol::fit, c.fit.c_str());
    // The names, one per row, and nothing else.
    EXPECT_TRUE(test::screen_matches("file-list", rows_showing(c.rows)));
    // Counts the inked pixels in each row's eight-line band over the full screen width. This does
    // not rely on the tests' painter: two blank pictures would match each other, but a named row
    // without ink fails here.
    for (int r = 0; r < 9; ++r) {
        int ink = count_not(0, 245 + 15 * r, 639, 252 + 15 * r, BLACK);
        if (r < static_cast<int>(c.rows.size()))
            EXPECT_GT(ink, 0) << "row " << r << " has no name";
        else
            EXPECT_EQ(ink, 0) << "row " << r << " should be empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, FileListCaseTest, ::testing::ValuesIn(list_cases()), support::named_by_what);

TEST_F(FileListTest, NamesAreWrittenInTheDrawingColourInUse) {
    for (const Entry& e : numbered_files(2)) ASSERT_NO_FATAL_FAILURE(make(e));
    setcolor(YELLOW);
    dosyaadi(0, 0);
    EXPECT_TRUE(test::screen_matches("file-list-yellow", rows_showing(numbered_names(0, 1), YELLOW)));
    // The band from 245 to 267 covers both rows, 245 to 252 and 260 to 267.
    EXPECT_GT(count_not(0, 245, 639, 267, BLACK), 0);
}

TEST_F(FileListTest, EveryCallCountsTheFolderAfresh) {
    for (const Entry& e : numbered_files(3)) ASSERT_NO_FATAL_FAILURE(make(e));
    dosyaadi(0, 0);
    EXPECT_EQ(pembol::disdosya, 4);
    // Two files are added and the first is removed, leaving p001.sdf to p004.sdf: four pictures
    // and a count of 5. A count carried over from the first call would come out higher, and a
    // remembered list would still put p000.sdf into fit.
    ASSERT_NO_FATAL_FAILURE(make(file(numbered(3))));
    ASSERT_EQ(std::remove(entry_path(numbered(0)).c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(make(file(numbered(4))));
    // Wipes the names of the first call; otherwise they would stay under the new ones and spoil
    // the picture comparison.
    clearviewport();
    dosyaadi(0, 0);
    EXPECT_EQ(pembol::disdosya, 5);
    EXPECT_STREQ(pembol::fit, numbered(1).c_str());
    EXPECT_TRUE(test::screen_matches("file-list-again", rows_showing(numbered_names(1, 4))));
}

}  // namespace
