// The words around the book in the user's language: the desktop program and
// the tool choose their message catalogue as every program on the system
// does (LANG, LC_MESSAGES, LC_ALL, LANGUAGE), from the build's own catalogues
// when run from the build tree; a locale the system has not installed still
// chooses its language's messages. A translated help names every option the
// English one names.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run.h"

namespace {

struct Binary {
    const char* name;
    const char* path;
};

const std::vector<Binary>& binaries() {
    static const std::vector<Binary> all = {
        {"pembol-sdf", PEMBOL_SDF_BINARY},
#ifdef PEMBOL_DESKTOP_BINARY
        {"pembol", PEMBOL_DESKTOP_BINARY},
#endif
    };
    return all;
}

// Runs the binary with only these locale variables set (the others cleared).
support::ProgramRun run_in(const std::string& binary, const std::vector<std::string>& locale,
                           const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"env", "-u", "LANG", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANGUAGE"};
    argv.insert(argv.end(), locale.begin(), locale.end());
    argv.push_back(binary);
    argv.insert(argv.end(), args.begin(), args.end());
    return support::run_program(argv);
}

// Every "--name" in the text (a lower-case letter or digit after the dashes).
std::set<std::string> options_in(const std::string& text) {
    std::set<std::string> found;
    const auto part = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; };
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        if (end >= text.size() || !part(text[end]) || text[end] == '-') continue;
        while (end < text.size() && part(text[end])) ++end;
        found.insert(text.substr(at, end - at));
        at = end - 2;
    }
    return found;
}

// The characters of a UTF-8 line (its bytes but the continuation bytes).
std::size_t characters(const std::string& line) {
    std::size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

struct HelpCase {
    const char* binary;
    std::vector<std::string> locale;
    const char* first_words;  // how the help begins in that language
};

TEST(Language, HelpFollowsTheLocale) {
    const std::vector<HelpCase> cases = {
        {"pembol", {"LANG=tr_TR.UTF-8"}, "Kullanım: pembol"},
        {"pembol-sdf", {"LANG=de_DE.UTF-8"}, "pembol-sdf: erstellt, zeigt und prüft"},
        {"pembol", {"LC_MESSAGES=fr_FR.UTF-8", "LANG=C.UTF-8"}, "Utilisation : pembol"},
        {"pembol-sdf", {"LC_ALL=es_ES.UTF-8", "LANG=de_DE.UTF-8"}, "pembol-sdf: crea, muestra"},
        // LANGUAGE picks the language where the locale is a real one.
        {"pembol-sdf", {"LANG=C.UTF-8", "LANGUAGE=tr"}, "pembol-sdf: pembol'un resim"},
        // A language without a catalogue, and the plain C locale: English.
        {"pembol", {"LANG=ja_JP.UTF-8"}, "Usage: pembol"},
        {"pembol-sdf", {"LANG=C", "LANGUAGE=de"}, "pembol-sdf: makes, shows"},
    };
    for (const HelpCase& c : cases) {
        for (const Binary& b : binaries()) {
            if (std::string(b.name) != c.binary) continue;
            const auto run = run_in(b.path, c.locale, {"--help"});
            EXPECT_EQ(0, run.code) << b.name << " " << c.locale[0];
            EXPECT_EQ(0u, run.out.rfind(c.first_words, 0)) << b.name << " " << c.locale[0] << ":\n" << run.out;
        }
    }
}

// The Debian way proper: a locale the system has (made here with localedef
// from the system's locale sources, into a folder of the test's own that
// LOCPATH names) is set, and its language's catalogue is the one read, for
// the help and for an error line alike.
TEST(Language, AnInstalledLocaleChoosesItsCatalogue) {
    support::TempDir locales;
    const auto made = support::run_program({"localedef", "-i", "de_DE", "-f", "UTF-8", locales / "de_DE.UTF-8"});
    if (made.code != 0) GTEST_SKIP() << "no German locale can be made here (localedef, the locales package): " << made.err;
    const std::vector<std::string> german = {"LOCPATH=" + locales.path(), "LANG=de_DE.UTF-8"};
    const auto help = run_in(PEMBOL_SDF_BINARY, german, {"--help"});
    EXPECT_EQ(0u, help.out.rfind("pembol-sdf: erstellt, zeigt und prüft", 0)) << help.out;
    const auto missing = run_in(PEMBOL_SDF_BINARY, german, {"info", locales / "none.sdf"});
    EXPECT_EQ(1, missing.code);
    EXPECT_NE(std::string::npos, missing.err.find(": kann nicht öffnen: ")) << missing.err;
}

TEST(Language, EveryTranslatedHelpNamesEveryOption) {
    for (const Binary& b : binaries()) {
        const std::set<std::string> english = options_in(run_in(b.path, {"LANG=C"}, {"--help"}).out);
        ASSERT_FALSE(english.empty());
        for (const char* language : {"tr", "de", "fr", "es"}) {
            const auto run = run_in(b.path, {"LANG=C.UTF-8", std::string("LANGUAGE=") + language}, {"--help"});
            EXPECT_EQ(english, options_in(run.out)) << b.name << " in " << language;
            EXPECT_EQ(std::string::npos, run.out.find("Usage:")) << b.name << " in " << language << " is English";
            // Within a terminal's 80 columns, as the English is (a line naming
            // a folder of this machine may be longer).
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) {
                if (line.find('/') != std::string::npos) continue;
                EXPECT_LE(characters(line), 80u) << b.name << " in " << language << ": " << line;
            }
        }
    }
}

TEST(Language, ErrorLinesFollowTheLocale) {
    // A wrong command line: the message and its exit code.
    const auto tool = run_in(PEMBOL_SDF_BINARY, {"LANG=de_DE.UTF-8"}, {"encode", "one.png"});
    EXPECT_EQ(2, tool.code);
    EXPECT_EQ("pembol-sdf: encode braucht IN.png oder IN.jpg, und OUT.sdf, bekam 1 Dateinamen "
              "(siehe pembol-sdf --help)\n",
              tool.err);
    // A translation that puts the values in its own order.
    const auto reordered = run_in(PEMBOL_SDF_BINARY, {"LANG=tr_TR.UTF-8"}, {"info", "--strict", "a.sdf"});
    EXPECT_EQ("pembol-sdf: info için bilinmeyen seçenek '--strict' (bkz. pembol-sdf --help)\n", reordered.err);
#ifdef PEMBOL_DESKTOP_BINARY
    const auto desktop = run_in(PEMBOL_DESKTOP_BINARY, {"LANG=es_ES.UTF-8"}, {"/nowhere/pictures"});
    EXPECT_EQ(2, desktop.code);
    EXPECT_EQ("pembol: /nowhere/pictures: no existe esa carpeta\n", desktop.err);
#endif
}

}  // namespace
