// Where a kept picture goes and what it is named: the pictures folder from
// user-dirs.dirs or ~/Pictures, names after the picture and the time that
// never take an existing file, and failures that leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/palette.h"
#include "keeping/keep.h"
#include "png/png_writer.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Points HOME at a folder of its own and clears XDG_CONFIG_HOME before each test, so that the
// folder lookup depends only on what the test writes there and not on the account running it.
class KeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = home_folder_.path();
        if (const char* h = std::getenv("HOME")) saved_home_ = h;
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    // An empty saved_home_ stands for a HOME that was not set, so it is unset again instead of
    // being set to an empty string.
    void TearDown() override {
        if (saved_home_.empty()) unsetenv("HOME");
        else setenv("HOME", saved_home_.c_str(), 1);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before the test asks for the folder.
    void user_dirs(const std::string& folder, const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(folder + "/user-dirs.dirs") << text;
    }
    // All 480 rows of the screen in colour 15; the PNG expected below takes only the first 400 of
    // them.
    std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(640 * 480, 15);
    support::TempDir home_folder_{"pembol-keep"};
    std::string home_, saved_home_;
};

struct Dirs {
    const char* name;
    const char* text;      // user-dirs.dirs in ~/.config; nullptr: none
    const char* expected;  // under $HOME when relative
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Dirs; a
// failure then shows the case's name instead of raw bytes.
void PrintTo(const Dirs& d, std::ostream* os) { *os << d.name; }

class PicturesFolder : public KeepTest, public ::testing::WithParamInterface<Dirs> {};

TEST_P(PicturesFolder, ComesFromUserDirsOrIsPicturesInTheHome) {
    if (GetParam().text != nullptr) user_dirs(home_ + "/.config", GetParam().text);
    // "/srv/pictures" is compared as it stands, while "Bilder" becomes home_ + "/Bilder", since
    // the home folder is known only at run time.
    const std::string want = GetParam().expected[0] == '/' ? GetParam().expected : home_ + "/" + GetParam().expected;
    EXPECT_EQ(keeping::pictures_folder(), want);
}

// $HOME is literal text here, which the lookup itself has to expand. An entry counts only when it
// is quoted, not commented out, and names an absolute path or one below $HOME; "$HOME/" alone
// gives Pictures again.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, PicturesFolder,
    ::testing::Values(Dirs{"NoFile", nullptr, "Pictures"},
                      Dirs{"UnderHome", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
                      Dirs{"Absolute", "  XDG_PICTURES_DIR=\"/srv/pictures\"  \n", "/srv/pictures"},
                      Dirs{"HomeItselfMeansNone", "XDG_PICTURES_DIR=\"$HOME/\"\n", "Pictures"},
                      Dirs{"CommentedOut", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Pictures"},
                      Dirs{"NotQuoted", "XDG_PICTURES_DIR=$HOME/Bilder\n", "Pictures"},
                      Dirs{"Relative", "XDG_PICTURES_DIR=\"Bilder\"\n", "Pictures"}),
    [](const ::testing::TestParamInfo<Dirs>& info) { return std::string(info.param.name); });

// user-dirs.dirs that is no small regular file counts as none: a FIFO (which
// would hang a plain open), a link to an endless device, a folder, a file
// too long to be one.
struct OddUserDirs {
    const char* name;
    void (*make)(const std::string& path);
};
void PrintTo(const OddUserDirs& d, std::ostream* os) { *os << d.name; }

class OddUserDirsTest : public KeepTest, public ::testing::WithParamInterface<OddUserDirs> {};

TEST_P(OddUserDirsTest, FallsBackToPicturesInTheHome) {
    fs::create_directories(home_ + "/.config");
    GetParam().make(home_ + "/.config/user-dirs.dirs");
    EXPECT_EQ(keeping::pictures_folder(), home_ + "/Pictures");
}

// The lambdas capture nothing, so they convert to the plain function pointer in OddUserDirs. A
// failed ASSERT_EQ leaves only the lambda, not the test that called it.
INSTANTIATE_TEST_SUITE_P(
    NotASmallFile, OddUserDirsTest,
    ::testing::Values(OddUserDirs{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
                      OddUserDirs{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
                      OddUserDirs{"Folder", [](const std::string& p) { fs::create_directory(p); }},
                      OddUserDirs{"TooLong",
                                  [](const std::string& p) {
                                      // The valid entry stands after 100000 filler characters: a
                                      // lookup that read the whole file would answer /srv instead
                                      // of Pictures.
                                      std::ofstream(p) << std::string(100000, '#') << "\nXDG_PICTURES_DIR=\"/srv\"\n";
                                  }}),
    [](const ::testing::TestParamInfo<OddUserDirs>& info) { return std::string(info.param.name); });

TEST_F(KeepTest, UserDirsComeFromTheConfigHomeWhenSet) {
    // The file exists only in the other config folder, yet $HOME inside it still means the home
    // folder, giving home_ + "/Fotos".
    user_dirs(home_ + "/elsewhere", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    setenv("XDG_CONFIG_HOME", (home_ + "/elsewhere").c_str(), 1);
    EXPECT_EQ(keeping::pictures_folder(), home_ + "/Fotos");
}

TEST_F(KeepTest, NamesAfterThePictureAndTheTimeAndNeverOverAFile) {
    const std::string folder = home_ + "/Pictures/pembol";
    // One fixed time for all three pictures makes their stamps equal, which forces the -2 and -3
    // endings.
    const std::time_t when = 1800000000;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        const keeping::KeepResult r =
            keeping::keep_picture_in(folder, "sub/my page.sdf", when, frame_.data(), sdfformat::kPalette.data());
        ASSERT_TRUE(r.ok) << r.error;
        paths.push_back(r.path);
    }
    std::tm local{};
    // The stamp is worked out in local time, as the file names are, so the test holds in whatever
    // time zone it runs.
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // From "sub/my page.sdf" the folder and the extension are dropped and the space becomes an
    // underscore.
    const std::string base = folder + "/my_page-" + stamp;
    EXPECT_EQ(paths, (std::vector<std::string>{base + ".png", base + "-2.png", base + "-3.png"}));
    // Each file is the PNG of the picture rows, whole.
    const std::vector<std::uint8_t> want =
        png::png_indexed(frame_.data(), 640, 400, 640, sdfformat::kPalette.data(), 16);
    for (const std::string& p : paths) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<std::uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(got == want) << p;
    }
}

TEST_F(KeepTest, AFailureSaysWhyAndLeavesNothing) {
    // A regular file named Pictures makes it impossible to create the pembol folder below it.
    std::ofstream(home_ + "/Pictures") << "a file where the folder should be";
    const keeping::KeepResult r = keeping::keep_picture_in(home_ + "/Pictures/pembol", "default.sdf", 0,
                                                             frame_.data(), sdfformat::kPalette.data());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(home_ + "/Pictures"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_regular_file(home_ + "/Pictures"));
    // The blocking file is the one entry allowed in the home; a partial picture or a folder left
    // beside it would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()), 1);
}

}  // namespace
