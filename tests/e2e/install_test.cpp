// What an install puts in, checked with the desktop's own tools: the desktop
// entry (desktop-file-validate), the AppStream metadata (appstreamcli), the
// manual pages (man), the icon theme's files; and the Debian package, which
// installs, starts from its menu entry and removes without a trace (as root).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Takes the value of the first line that begins with the key and "=", whatever group it stands in.
// With key "Icon" the line "Icon=pembol" gives "pembol". The "=" in the match keeps a longer key
// with the same beginning from answering. A missing key and an empty value both give "".
std::string entry_key(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

// Runs a command with its standard error folded into the output.
CommandResult run_all(const std::vector<std::string>& argv, Clock::duration limit = 60s) {
    // The word after the script becomes $0, so the command and its arguments arrive unchanged as
    // "$@" and need no quoting. Through exec the command takes the shell's place, and the exit
    // code is its own.
    std::vector<std::string> sh{"sh", "-c", "exec \"$@\" 2>&1", "sh"};
    sh.insert(sh.end(), argv.begin(), argv.end());
    return run_command(sh, Child::Options{}, limit);
}

// Reads no more than the header. On failure w and h keep what the caller put in them.
bool png_size(const std::string& path, int& w, int& h) {
    png_image image;
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    // The pixels are never read, so the read that was begun has to be released here.
    png_image_free(&image);
    return true;
}

TEST(Install, PutsInEntryIconMetadataAndManualsThatValidate) {
    TempFolder prefix;
    const CommandResult install = run_all({CMAKE_PROGRAM, "--install", BUILD_DIR, "--prefix", prefix.path()}, 120s);
    ASSERT_EQ(install.code, 0) << install.out;
    for (const char* f : {"bin/pembol", "bin/pembol-sdf", "share/pembol/pictures/default.sdf",
                          "share/icons/hicolor/scalable/apps/pembol.svg", "share/metainfo/org.pembol.pembol.metainfo.xml",
                          "share/man/man1/pembol.1", "share/man/man1/pembol-sdf.1"})
        EXPECT_TRUE(fs::is_regular_file(prefix.file(f))) << f;
    // The message catalogues, where gettext looks, and the installed binaries
    // finding them beside themselves (not in the build).
    for (const char* language : {"tr", "de", "fr", "es"})
        EXPECT_TRUE(fs::is_regular_file(prefix.file(std::string("share/locale/") + language + "/LC_MESSAGES/pembol.mo")))
            << language;
    // The Turkish catalogue is put where the German one was. A program reading the installed
    // catalogues then answers a German locale in Turkish, while one reading any other copy would
    // not.
    fs::rename(prefix.file("share/locale/de"), prefix.file("share/locale/tr-moved"));
    fs::rename(prefix.file("share/locale/tr"), prefix.file("share/locale/de"));
    // LC_ALL and LANGUAGE would win over LANG, so both are taken out of the environment.
    const CommandResult swapped =
        run_all({"env", "-u", "LC_ALL", "-u", "LANGUAGE", "LANG=de_DE.UTF-8", prefix.file("bin/pembol"), "--help"});
    EXPECT_EQ(swapped.out.rfind("Kullanım: pembol", 0), 0u) << "the installed catalogue is not the one read:\n"
                                                            << swapped.out;
    // Undone in reverse: the name "de" must be free before the German folder can return to it.
    fs::rename(prefix.file("share/locale/de"), prefix.file("share/locale/tr"));
    fs::rename(prefix.file("share/locale/tr-moved"), prefix.file("share/locale/de"));

    const std::string desktop = prefix.file("share/applications/pembol.desktop");
    const CommandResult entry = run_all({"desktop-file-validate", desktop});
    EXPECT_EQ(entry.code, 0) << entry.out;
    // The validator can print hints and still exit with 0, so the output has to be empty too.
    EXPECT_EQ(entry.out, "") << "errors or hints: " << entry.out;
    EXPECT_EQ(entry_key(read_file(desktop), "Icon"), "pembol");

    // The icon the entry names, in every size of the theme.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string png = prefix.file("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                            "/apps/pembol.png");
        // Starting from 0 makes an unreadable icon fail the size checks as well.
        int w = 0, h = 0;
        EXPECT_TRUE(png_size(png, w, h)) << png;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    EXPECT_NE(read_file(prefix.file("share/icons/hicolor/scalable/apps/pembol.svg")).find("<svg"), std::string::npos);

    // Without the network the result does not depend on whether the linked pages can be reached.
    const CommandResult meta =
        run_all({"appstreamcli", "validate", "--no-net", prefix.file("share/metainfo/org.pembol.pembol.metainfo.xml")});
    EXPECT_EQ(meta.code, 0) << meta.out;

    for (const char* page : {"pembol", "pembol-sdf"}) {
        const std::string file = prefix.file(std::string("share/man/man1/") + page + ".1");
        // Rendered as man shows it, with every warning of the formatter.
        const CommandResult man = run_command({"sh", "-c", "MANWIDTH=80 man --warnings -l \"$1\" 2>&1 >/dev/null", "sh", file},
                                              Child::Options{});
        EXPECT_EQ(man.code, 0) << page;
        EXPECT_EQ(man.out, "") << page << ": " << man.out;
        // The opposite of the run above: the page is kept and the warnings are dropped.
        const CommandResult shown = run_command({"sh", "-c", "MANWIDTH=80 man -l \"$1\" 2>/dev/null", "sh", file},
                                                Child::Options{});
        EXPECT_NE(shown.out.find("NAME"), std::string::npos) << page;
        EXPECT_NE(shown.out.find(std::string(page) + " - "), std::string::npos) << shown.out;
    }
}

TEST(DebianPackage, InstallsStartsFromItsMenuEntryAndRemovesCleanly) {
    if (geteuid() != 0) GTEST_SKIP() << "installing a Debian package needs root (CI runs this test as root)";
    // Checked before anything is installed, because the end of the test removes the package by
    // name. One that was removed but left its settings has another status and does not cause a
    // skip.
    if (run_all({"dpkg-query", "-W", "-f=${Status}", "pembol"}).out.find("install ok installed") != std::string::npos)
        GTEST_SKIP() << "a pembol package is installed on this machine already; it is left alone";
    TempFolder out;
    const std::string cpack = fs::path(CMAKE_PROGRAM).parent_path() / "cpack";
    const CommandResult pack =
        run_all({cpack, "-G", "DEB", "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()}, 180s);
    ASSERT_EQ(pack.code, 0) << pack.out;
    // The underscore ends the package name, so a companion such as "pembol-x_1.deb" is not picked
    // up.
    std::string deb;
    for (const auto& e : fs::directory_iterator(out.path()))
        if (e.path().extension() == ".deb" && e.path().filename().string().rfind("pembol_", 0) == 0) deb = e.path();
    ASSERT_FALSE(deb.empty()) << pack.out;
    const std::string depends = run_all({"dpkg-deb", "-f", deb, "Depends"}).out;
    EXPECT_NE(depends.find("libsdl2"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libpng"), std::string::npos) << depends;

    // Given a path, apt-get installs that very package and fetches its dependencies. The wait for
    // the dpkg lock, 240 s, is shorter than the 300 s allowed for the command.
    const CommandResult install =
        run_all({"env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-o", "DPkg::Lock::Timeout=240", "install", "-y",
                 "--no-install-recommends", deb},
                300s);
    ASSERT_EQ(install.code, 0) << install.out;
    std::vector<std::string> files;
    {
        // Listed while the package is installed, since dpkg forgets the list on removal. Folders
        // are left out: many, such as /usr/bin, belong to other packages too and rightly stay.
        std::istringstream lines(run_all({"dpkg", "-L", "pembol"}).out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && fs::is_regular_file(line)) files.push_back(line);
    }
    for (const char* f : {"/usr/bin/pembol", "/usr/bin/pembol-sdf", "/usr/share/applications/pembol.desktop",
                          "/usr/share/icons/hicolor/scalable/apps/pembol.svg",
                          "/usr/share/metainfo/org.pembol.pembol.metainfo.xml", "/usr/share/man/man1/pembol.1"})
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f << " is not in the package";

    // Started as a menu starts it: the entry's command in the entry's folder.
    {
        const std::string entry = read_file("/usr/share/applications/pembol.desktop");
        EXPECT_EQ(entry_key(entry, "Exec"), "/usr/bin/pembol");
        EXPECT_EQ(entry_key(entry, "Path"), "/usr/share/pembol/pictures");
        XServer x(1280, 1024);
        ASSERT_TRUE(x.ok());
        // Declared after the server, so it is destroyed first, and both are gone before the
        // package is removed.
        Pembol pembol(x, entry_key(entry, "Path"), {}, entry_key(entry, "Exec"));
        ASSERT_NE(pembol.find_window(), 0u) << pembol.errors();
        EXPECT_EQ(pembol.info().wm_class, "pembol");
        Screen got;
        std::string problem;
        bool bar = false;
        // Polls until the colour bar is drawn, for at most 10 s. Pixel (5, 405) is in the green
        // strip above the boxes, which start at row 410; (600, 420) is in the last yellow box,
        // above its label at row 440. The pixels are looked at only after a capture succeeded.
        for (auto end = Clock::now() + 10s; !bar && Clock::now() < end; std::this_thread::sleep_for(50ms))
            bar = pembol.capture(got, problem) && got.at(5, 405) == kGreen && got.at(600, 420) == kYellow;
        EXPECT_TRUE(bar) << problem;
        pembol.close_window();
        EXPECT_EQ(pembol.process().wait(10s), std::optional<int>(0));
    }

    const CommandResult remove = run_all({"env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-o", "DPkg::Lock::Timeout=240", "remove", "-y", "pembol"}, 300s);
    ASSERT_EQ(remove.code, 0) << remove.out;
    for (const std::string& f : files) EXPECT_FALSE(fs::exists(f)) << f << " is left behind";
    // The file list holds no folders, so the package's own ones are checked by name.
    EXPECT_FALSE(fs::exists("/usr/share/pembol"));
    EXPECT_FALSE(fs::exists("/usr/share/doc/pembol"));
    // A removed package whose settings files remain is still known to dpkg in the state
    // "config-files".
    EXPECT_EQ(run_all({"dpkg-query", "-W", "-f=${Status}", "pembol"}).out.find("config-files"), std::string::npos);
}

}  // namespace
}  // namespace e2e
