// The desktop program around the colouring book, from outside: the command
// line, the folder argument and the hint when no picture is there; taking back
// and putting back the colouring, keeping it as a PNG (and failing to), the
// window's smallest size under a window manager, and full screen.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "session.h"

// Last: the X11 headers define names such as None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A palette colour as 0xRRGGBB, as the window shows it.
std::uint32_t colour_of(int index) {
    const sdfformat::Rgb c = sdfformat::kPalette[static_cast<std::size_t>(index)];
    return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// ------------------------------------------------------------ the command line

struct CommandLine {
    const char* name;
    std::vector<std::string> args;  // "@" stands for a folder that exists, "@file" for a file in it
    int code;
    std::vector<std::string> out_has, err_has;
    int err_lines;
};

void PrintTo(const CommandLine& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandLine> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
    const CommandLine c = GetParam();
    TempFolder folder;
    { std::ofstream(folder.file("file")) << "x"; }
    std::vector<std::string> argv{PEMBOL_BINARY};
    for (const std::string& a : c.args)
        argv.push_back(a == "@" ? folder.path() : a == "@file" ? folder.file("file") : a);
    TempFolder logs;
    Child::Options o;
    o.env["DISPLAY"] = std::nullopt;
    o.env["WAYLAND_DISPLAY"] = std::nullopt;
    o.env["XDG_STATE_HOME"] = folder.path();
    o.err_file = logs.file("err");
    const CommandResult r = run_command(argv, o);
    const std::string err = read_file(logs.file("err"));
    EXPECT_EQ(r.code, c.code) << err;
    for (const std::string& want : c.out_has) EXPECT_NE(r.out.find(want), std::string::npos) << "stdout: " << r.out;
    for (std::string want : c.err_has) {
        if (want == "@") want = folder.path();
        EXPECT_NE(err.find(want), std::string::npos) << "stderr: " << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.err_lines) << err;
    // Nothing tried to open a window: that would have failed on the missing display.
    EXPECT_EQ(r.out.find("Graphics System Error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLine{"Help", {"--help"}, 0,
                    {"Usage: pembol [--keyboard | --scan[=SPEED]] [FOLDER]", "Ctrl+Z", "Ctrl+Y", "Ctrl+S",
                     "Ctrl+P", "--keyboard", "--scan[=SPEED]", "installed pictures are in /", "--forget",
                     "/pembol\n(at most 32 MiB"},
                    {}, 0},
        CommandLine{"ForgetWithNothingKept", {"--forget"}, 0, {"pembol: removed 0 kept colourings from /"}, {}, 0},
        CommandLine{"Version", {"--version"}, 0, {"pembol " PEMBOL_VERSION "\n"}, {}, 0},
        CommandLine{"UnknownOption", {"--colour"}, 2, {}, {"unknown option --colour"}, 1},
        CommandLine{"TwoFolders", {"@", "@"}, 2, {}, {"Usage: pembol [--keyboard | --scan[=SPEED]] [FOLDER]"}, 2},
        CommandLine{"UnknownScanSpeed", {"--scan=quick", "@"}, 2, {}, {"unknown scanning speed \"quick\""}, 1},
        CommandLine{"MissingFolder", {"/nowhere/pictures"}, 2, {}, {"/nowhere/pictures: no such folder"}, 1},
        CommandLine{"NotAFolder", {"@file"}, 2, {}, {"file: not a folder"}, 1}),
    [](const ::testing::TestParamInfo<CommandLine>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the window

// A white page with three outlined regions.
std::vector<std::uint8_t> page() {
    std::vector<std::uint8_t> px(kPicW * kPicH, kWhite);
    auto outline = [&](int l, int t, int r, int b) {
        for (int x = l; x <= r; ++x) px[t * kPicW + x] = px[b * kPicW + x] = kBlack;
        for (int y = t; y <= b; ++y) px[y * kPicW + l] = px[y * kPicW + r] = kBlack;
    };
    outline(20, 20, 100, 100);
    outline(150, 50, 300, 180);
    outline(120, 130, 140, 190);
    return px;
}
constexpr std::pair<int, int> kA{120, 120}, kB{400, 200}, kC{260, 320};

// Reads a PNG back as colour indexes by the palette colours; false when it
// is not 640 x 400 in those colours.
bool read_png_indexes(const std::string& path, Screen& into, std::string& problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        problem = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        problem = image.message;
        return false;
    }
    if (image.width != 640 || image.height != 400) {
        problem = "size " + std::to_string(image.width) + "x" + std::to_string(image.height);
        return false;
    }
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            const std::uint32_t c = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
            int hit = 0;
            while (hit < 16 && colour_of(hit) != c) ++hit;
            if (hit == 16) {
                problem = "a colour outside the palette at " + std::to_string(x) + ", " + std::to_string(y);
                return false;
            }
            into.at(x, y) = static_cast<std::uint8_t>(hit);
        }
    return true;
}

// Every file under a folder, with its contents.
std::map<std::string, std::string> everything_under(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        files[e.path().string()] = e.is_regular_file() ? read_file(e.path().string()) : "<folder>";
    return files;
}

class DesktopTest : public WindowSession {
protected:
    void SetUp() override {
        home_ = std::make_unique<TempFolder>();
        write_picture(folder_.file("default.sdf"), page());
        want_ = colouring_screen(page());
    }
    // Starts pembol with a home of its own (and these arguments, from `cwd`).
    // As `as_user` (a user id other than root's), when given.
    void start(const std::vector<std::string>& args = {}, const std::string& cwd = "",
               std::map<std::string, std::optional<std::string>> env = {}, int as_user = -1) {
        env.emplace("HOME", home_->path());
        env.emplace("XDG_CONFIG_HOME", std::nullopt);
        std::string binary = PEMBOL_BINARY;
        std::vector<std::string> argv = args;
        if (as_user >= 0) {
            // setpriv execs pembol in the same process, so the window's process id holds.
            const std::string id = std::to_string(as_user);
            argv.insert(argv.begin(), {"--reuid=" + id, "--regid=" + id, "--clear-groups", binary});
            binary = "setpriv";
        }
        pembol_ = std::make_unique<Pembol>(*x_, cwd.empty() ? folder_.path() : cwd, env, binary, argv);
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came: " << pembol_->errors();
    }
    ::testing::AssertionResult key(const std::string& name) {
        return pembol_->key(name) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xdotool key " << name;
    }
    std::vector<std::string> kept(const std::string& folder) const { return files_in(folder); }

    std::unique_ptr<TempFolder> home_;
    Screen want_;
};

TEST_F(DesktopTest, RunsInTheFolderGivenFromAnywhere) {
    start_server();
    TempFolder elsewhere;
    start({folder_.path()}, elsewhere.path());
    EXPECT_TRUE(shows(want_));
    ASSERT_TRUE(click({swatch(4), kA}));
    fill(want_, kA, 4);
    picked(want_, 4);
    EXPECT_TRUE(shows(want_));
    EXPECT_EQ(pembol_->errors(), "");
}

TEST_F(DesktopTest, TheWindowHasPembolsIcon) {
    start_server();
    start();
    CommandResult icon;
    for (auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(100ms)) {
        icon = run_command({"xprop", "-id", std::to_string(pembol_->window()), "_NET_WM_ICON"}, x_->client_options());
        if (icon.out.find("Icon (") != std::string::npos) break;
    }
    EXPECT_EQ(icon.code, 0);
    EXPECT_NE(icon.out.find("Icon (64 x 64)"), std::string::npos) << icon.out.substr(0, 200);
}

TEST_F(DesktopTest, WithoutAPictureSaysInPlainEnglishWhichFileAndWhatToDo) {
    start_server();
    TempFolder empty;
    start({}, empty.path());
    // The program's own message and key wait, as ever; then exit code 255.
    const auto end = Clock::now() + 10s;
    while (pembol_->errors().find('\n') == std::string::npos && Clock::now() < end) std::this_thread::sleep_for(50ms);
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find("cannot open " + fs::canonical(empty.path()).string() + "/default.sdf"), std::string::npos) << err;
    EXPECT_NE(err.find("start pembol in a folder of pictures, or give it one: pembol /"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(pembol_->output().find("DOSYA ACILAMADI!!!"), std::string::npos);
    ASSERT_TRUE(key("space"));
    EXPECT_EQ(exit_code(), 255);
}

TEST_F(DesktopTest, TakesBackFillsAndWipesAndPutsThemBack) {
    start_server();
    start();
    ASSERT_TRUE(shows(want_));
    Screen start_screen = want_;
    picked(start_screen, 4);
    ASSERT_TRUE(click({swatch(4), kA, kB}));
    Screen a = start_screen, ab;
    fill(a, kA, 4);
    ab = a;
    fill(ab, kB, 4);
    ASSERT_TRUE(shows(ab));

    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(a));
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(start_screen));
    ASSERT_TRUE(key("ctrl+z"));  // nothing more to take back
    ASSERT_TRUE(key("ctrl+y"));
    EXPECT_TRUE(shows(a));
    ASSERT_TRUE(key("ctrl+shift+z"));
    EXPECT_TRUE(shows(ab));

    // The wipe is a step like a fill.
    ASSERT_TRUE(click({kSil}));
    EXPECT_TRUE(shows(start_screen));
    ASSERT_TRUE(key("ctrl+z"));
    EXPECT_TRUE(shows(ab));

    // After an undo a click fills as on that frame, and the steps taken back are gone.
    ASSERT_TRUE(key("ctrl+z"));
    ASSERT_TRUE(shows(a));
    ASSERT_TRUE(click({swatch(9), kC}));
    Screen ac = a;
    picked(ac, 9);
    fill(ac, kC, 9);
    EXPECT_TRUE(shows(ac));
    // Nothing is left to redo: the undo after it is the barrier. Keys are taken
    // in order, and had the redo brought a step back, the undo would take that
    // step and leave C filled, where here it takes back the fill of C.
    ASSERT_TRUE(key("ctrl+y"));
    ASSERT_TRUE(key("ctrl+z"));
    Screen a9 = a;
    picked(a9, 9);  // the colour bar is not the picture: it stays
    EXPECT_TRUE(shows(a9));
}

TEST_F(DesktopTest, KeepsThePictureRowsAsPngNeverOverwriting) {
    start_server();
    // The pictures folder from user-dirs.dirs.
    fs::create_directories(home_->file("config"));
    { std::ofstream(home_->file("config/user-dirs.dirs")) << "# written by the test\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"; }
    start({}, "", {{"XDG_CONFIG_HOME", home_->file("config")}});
    ASSERT_TRUE(shows(want_));
    ASSERT_TRUE(click({swatch(12), kB}));
    fill(want_, kB, 12);
    picked(want_, 12);
    ASSERT_TRUE(shows(want_));

    const std::string folder = home_->file("Bilder/pembol");
    ASSERT_TRUE(key("ctrl+s"));
    const auto end = Clock::now() + 10s;
    while (kept(folder).empty() && Clock::now() < end) std::this_thread::sleep_for(50ms);
    std::vector<std::string> files = kept(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind("default-", 0), 0u) << files[0];
    // The file is put in place whole, and the title tells of it after that.
    EXPECT_TRUE(title_has(files[0])) << pembol_->info().title;
    const std::string first_file = files[0];
    Screen png;
    std::string problem;
    ASSERT_TRUE(read_png_indexes(files[0], png, problem)) << problem;
    EXPECT_TRUE(std::equal(png.px.begin(), png.px.begin() + 640 * 400, want_.px.begin())) << "the PNG is not the picture rows";
    const std::string first = read_file(files[0]);

    // A second keep, after one more fill, goes to a new file.
    ASSERT_TRUE(click({kA}));
    fill(want_, kA, 12);
    ASSERT_TRUE(shows(want_));
    ASSERT_TRUE(key("ctrl+s"));
    while (kept(folder).size() < 2 && Clock::now() < end + 5s) std::this_thread::sleep_for(50ms);
    files = kept(folder);
    ASSERT_EQ(files.size(), 2u);
    // The keep is over once the title names its file: the first file is
    // looked at again only then.
    const std::string second_file = files[0] == first_file ? files[1] : files[0];
    EXPECT_TRUE(title_has(second_file)) << pembol_->info().title;
    int unchanged = 0;
    for (const std::string& f : files) unchanged += read_file(f) == first;
    EXPECT_EQ(unchanged, 1);
    // The screen stays as it was, and nothing else was written.
    EXPECT_TRUE(shows(want_));
    std::set<std::string> written;
    for (const auto& [path, contents] : everything_under(home_->path())) written.insert(path);
    EXPECT_EQ(written, (std::set<std::string>{home_->file("config"), home_->file("config/user-dirs.dirs"),
                                              home_->file("Bilder"), folder, files[0], files[1]}));
}

struct Unwritable {
    const char* name;
    bool needs_permissions;  // root writes anywhere: run as nobody under root
};
void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }

class UnwritableTest : public DesktopTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableTest, AFailureToKeepIsToldAndChangesNothing) {
    // Root writes into any folder: then pembol runs as nobody, with a home of
    // nobody's and the picture folder open to it.
    constexpr int kNobody = 65534;
    const int as_user = GetParam().needs_permissions && geteuid() == 0 ? kNobody : -1;
    fs::create_directories(home_->file("Pictures/pembol"));
    if (GetParam().needs_permissions) {
        if (as_user >= 0) {
            if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as another user needs setpriv";
            for (const std::string& p : {home_->path(), home_->file("Pictures"), home_->file("Pictures/pembol")})
                ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0) << p;
            chmod(folder_.path().c_str(), 0755);
        }
        chmod(home_->file("Pictures/pembol").c_str(), 0555);
    } else {
        fs::remove(home_->file("Pictures/pembol"));
        std::ofstream(home_->file("Pictures/pembol")) << "not a folder";
    }
    const auto before = everything_under(home_->path());
    start_server();
    start({}, "", {}, as_user);
    ASSERT_TRUE(shows(want_));
    ASSERT_TRUE(click({swatch(2), kA}));
    fill(want_, kA, 2);
    picked(want_, 2);
    ASSERT_TRUE(shows(want_));
    ASSERT_TRUE(key("ctrl+s"));
    EXPECT_TRUE(title_has("could not keep the picture")) << pembol_->info().title;
    const std::string err = pembol_->errors();
    EXPECT_NE(err.find("pembol: could not keep the picture: "), std::string::npos) << err;
    EXPECT_NE(err.find(home_->file("Pictures/pembol")), std::string::npos) << err;
    EXPECT_EQ(everything_under(home_->path()), before);
    // The notice goes after a few seconds.
    const auto end = Clock::now() + 10s;
    while (pembol_->info().title != "pembol" && Clock::now() < end) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(pembol_->info().title, "pembol");
    // The program goes on as before.
    EXPECT_TRUE(shows(want_));
    ASSERT_TRUE(click({kB}));
    fill(want_, kB, 2);
    EXPECT_TRUE(shows(want_));
    chmod(home_->file("Pictures/pembol").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnwritableTest,
                         ::testing::Values(Unwritable{"ReadOnlyFolder", true}, Unwritable{"AFileInTheWay", false}),
                         [](const ::testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ under a window manager

class WindowManagerTest : public DesktopTest {
protected:
    void start_window_manager() { start_openbox(home_->path()); }
    std::string normal_hints() {
        return run_command({"xprop", "-id", std::to_string(pembol_->window()), "WM_NORMAL_HINTS"}, x_->client_options())
            .out;
    }
    // The colour of one window pixel, as 0xRRGGBB.
    std::uint32_t window_pixel(int x, int y) {
        XImage* image = XGetImage(x_->display(), pembol_->window(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0xFFFFFFFFu;
        const std::uint32_t c = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return c;
    }
};

// Room around a window at scale 2 for openbox's frame: a window reaching off
// the screen cannot be read back.
constexpr int kWmWidth = 1400, kWmHeight = 1100;

TEST_F(WindowManagerTest, TheWindowDoesNotShrinkBelowTheScreen) {
    start_server(kWmWidth, kWmHeight);
    start_window_manager();
    start();
    ASSERT_TRUE(shows(want_));
    EXPECT_NE(normal_hints().find("minimum size: 640 by 480"), std::string::npos) << normal_hints();
    x_->xdotool({"windowsize", std::to_string(pembol_->window()), "300", "200"});
    const auto [w, h] = settled_size();
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 480);
    EXPECT_TRUE(shows(want_));  // whole and sharp
}

TEST_F(WindowManagerTest, OnADisplayTooSmallTheFrameIsScaledDownNotCut) {
    start_server(600, 400);
    start_window_manager();
    start();
    EXPECT_NE(normal_hints().find("minimum size: 600 by 400"), std::string::npos) << normal_hints();
    const auto [w, h] = settled_size();
    EXPECT_LE(w, 600);
    EXPECT_LE(h, 400);
    // The CIK button (bottom right, yellow) and the bar's green show in the
    // window where the scaled-down frame puts them.
    const int left = (w - std::min(w, h * 640 / 480)) / 2, top = (h - std::min(h, w * 480 / 640)) / 2;
    const int fw = w - 2 * left, fh = h - 2 * top;
    auto at = [&](int sx, int sy) { return window_pixel(left + sx * fw / 640, top + sy * fh / 480); };
    const auto end = Clock::now() + 10s;
    while (at(620, 420) != colour_of(kYellow) && Clock::now() < end) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(at(620, 420), colour_of(kYellow));
    EXPECT_EQ(at(300, 405), colour_of(kGreen));
    EXPECT_EQ(at(250, 60), colour_of(kWhite));
}

TEST_F(WindowManagerTest, EscapeLeavesFullScreenAtAClickWaitAndIsAKeyAtAKeyWait) {
    start_server(kWmWidth, kWmHeight);
    start_window_manager();
    start();
    ASSERT_TRUE(shows(want_));
    const auto windowed = settled_size();
    ASSERT_TRUE(key("F11"));
    EXPECT_EQ(settled_size(), std::make_pair(kWmWidth, kWmHeight));
    ASSERT_TRUE(key("Escape"));
    EXPECT_EQ(settled_size(), windowed);
    EXPECT_TRUE(shows(want_));
    // Still no smaller than the screen after full screen.
    EXPECT_NE(normal_hints().find("minimum size: 640 by 480"), std::string::npos) << normal_hints();
    EXPECT_TRUE(pembol_->process().running());

    // At the failure message's key wait, Esc in full screen is that key.
    pembol_.reset();
    TempFolder empty;
    start({}, empty.path());
    ASSERT_TRUE(key("F11"));
    EXPECT_EQ(settled_size(), std::make_pair(kWmWidth, kWmHeight));
    ASSERT_TRUE(key("Escape"));
    EXPECT_EQ(exit_code(), 255);
}

}  // namespace
}  // namespace e2e
