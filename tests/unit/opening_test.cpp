// Opening a picture: only a regular file, or a link to one, opens; a folder, a
// FIFO or a device fails like a missing picture, and a FIFO does not block.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "harness.h"
#include "dos/dosfile.h"

namespace {

// Puts something that is not a regular picture under the name the program opens, then checks that
// opening it ends the same way each time: message, wait for a key, exit code 255. The
// parameterized fixture creates the entry during set-up, and its two tests reach the failure by a
// direct call to the opener and by running the whole program. The remaining tests cover what must
// still work, a link to a real picture and the read, append and update modes of the stream opener.
// The count of open streams ties both halves together, since a failed open must leave none behind.
enum class Entry { Folder, Fifo, LinkToDevice, LinkToFolder, DanglingLink };

struct Case {
    const char* name;
    Entry entry;
};

class NotAFile : public test::ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        make(GetParam().entry, path("default.sdf"));
    }
    // The ASSERT macros return from the function they stand in, so this must return void. A fatal
    // failure during set-up makes GoogleTest skip the test body, so no test runs against an entry
    // that was not created.
    static void make(Entry e, const std::string& at) {
        switch (e) {
            case Entry::Folder: ASSERT_TRUE(std::filesystem::create_directory(at)); break;
            case Entry::Fifo: ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); break;
            case Entry::LinkToDevice: ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0); break;
            case Entry::LinkToFolder: ASSERT_EQ(symlink("/tmp", at.c_str()), 0); break;
            // symlink() does not look at its target, so making the link succeeds and only opening
            // it fails.
            case Entry::DanglingLink: ASSERT_EQ(symlink("nothing-here.sdf", at.c_str()), 0); break;
        }
    }
};

TEST_P(NotAFile, OpeningFailsLikeAMissingPicture) {
    start_graphics();
    // The key is queued before the run because the failure path waits for one.
    screen().key(0x1C, '\r');
    testing::internal::CaptureStdout();
    int code = run([] { dosyaac("default.sdf"); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DOSYA ACILAMADI!!!");
    EXPECT_EQ(code, 255);
    EXPECT_EQ(screen().events_left(), 0u);  // the key was taken
    EXPECT_FALSE(platform::graphics_on());
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
}

TEST_P(NotAFile, TheProgramEndsWith255AtStart) {
    screen().key(0x1C, '\r');
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), 255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DOSYA ACILAMADI!!!");
}

INSTANTIATE_TEST_SUITE_P(Entries, NotAFile,
                         ::testing::Values(Case{"folder", Entry::Folder}, Case{"fifo", Entry::Fifo},
                                           Case{"link_to_dev_zero", Entry::LinkToDevice},
                                           Case{"link_to_folder", Entry::LinkToFolder},
                                           Case{"dangling_link", Entry::DanglingLink}),
                         [](const auto& info) { return std::string(info.param.name); });

class Opening : public test::ProgramTest {};

// A link to a picture opens as the picture, and the stand-in's streams read,
// seek and update like plain ones.
TEST_F(Opening, LinkToARegularFileOpens) {
    start_graphics();
    test::PictureFile f;
    f.xlong = 123;
    f.data = {0xF1};
    f.write(path("real.sdf"));
    // The relative target is resolved from the link's own folder, so it finds real.sdf beside it.
    ASSERT_EQ(symlink("real.sdf", path("link.sdf").c_str()), 0);
    dosyaac("link.sdf");
    EXPECT_EQ(+pembol::sdfinfo.xlong, 123);
    EXPECT_EQ(platform::dos_open_stream_count(), 1);
}

TEST_F(Opening, ModesOfTheStandIn) {
    std::FILE* w = dos_fopen(path("n.bin").c_str(), "wb");
    ASSERT_NE(w, nullptr);
    std::fputs("abc", w);
    dos_fclose(w);
    std::FILE* a = dos_fopen(path("n.bin").c_str(), "ab");
    ASSERT_NE(a, nullptr);
    std::fputs("de", a);
    dos_fclose(a);
    std::FILE* u = dos_fopen(path("n.bin").c_str(), "rb+");
    ASSERT_NE(u, nullptr);
    // Switching between writing and reading on an update stream needs a seek in between. Here 'X'
    // replaces the byte at offset 1, turning "abcde" into "aXcde".
    std::fseek(u, 1, SEEK_SET);
    std::fputc('X', u);
    std::fseek(u, 0, SEEK_SET);
    // Zero-filled and longer than the five bytes read, so the text stays terminated for the string
    // comparison.
    char got[8] = {};
    EXPECT_EQ(std::fread(got, 1, sizeof got, u), 5u);
    EXPECT_STREQ(got, "aXcde");
    dos_fclose(u);
    EXPECT_EQ(dos_fopen(path("none.bin").c_str(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(std::filesystem::create_directory(path("dir")));
    EXPECT_EQ(dos_fopen(path("dir").c_str(), "rb"), nullptr);
    // A plain fopen() on Linux can open a folder for reading and fail only at the first read, so
    // the refusal has to come from the opener itself.
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(platform::dos_open_stream_count(), 0);
}

}  // namespace
