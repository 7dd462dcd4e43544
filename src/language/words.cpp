// Looking the book's messages up: gettext's catalogues of the "pembol" domain
// on the desktop, chosen by the locale as in every Debian program.
#include "language/words.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#include <limits.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace language {

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out;
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), pattern, again);
        out.assign(text.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

#ifdef __EMSCRIPTEN__

const char* translate(const char* message) { return message; }

const char* translate_plural(const char* one, const char* many, unsigned long n) { return n == 1 ? one : many; }

void start() {}

std::string catalogue_folder() { return ""; }

#else

const char* translate(const char* message) { return dgettext(kDomain, message); }

const char* translate_plural(const char* one, const char* many, unsigned long n) {
    return dngettext(kDomain, one, many, n);
}

namespace {

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first of the variables that name the messages' locale, as setlocale
// reads them.
std::string messages_locale_named() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

}  // namespace

std::string catalogue_folder() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        const std::string exe(self);
        // An installed binary (also one installed inside the build tree)
        // has its catalogues where its install put them, beside it.
        const std::string beside = exe.substr(0, exe.find_last_of('/') + 1) + PEMBOL_LOCALE_FROM_BINARY;
        char real[PATH_MAX];
        if (is_folder(beside) && realpath(beside.c_str(), real) != nullptr) return real;
        const std::string build_tree = std::string(PEMBOL_BUILD_TREE) + "/";
        if (exe.compare(0, build_tree.size(), build_tree) == 0) return PEMBOL_BUILD_LOCALE;
    }
    return PEMBOL_LOCALE_INSTALLED;
}

void start() {
    if (setlocale(LC_ALL, "") == nullptr) {
        // The locale the environment names is not installed (its language's
        // catalogue may well be): the characters are taken as UTF-8, and the
        // messages follow the language the locale names, as LANGUAGE would
        // have them, unless LANGUAGE already says which. gettext reads
        // LANGUAGE in any locale but the plain "C" one.
        const std::string named = messages_locale_named();
        const std::string language = named.substr(0, named.find_first_of(".@"));
        const char* chosen = std::getenv("LANGUAGE");
        if ((chosen == nullptr || *chosen == '\0') && !language.empty() && language != "C" && language != "POSIX")
            setenv("LANGUAGE", language.c_str(), 1);
        if (setlocale(LC_ALL, "C.UTF-8") == nullptr) setlocale(LC_ALL, "C");
    }
    bindtextdomain(kDomain, catalogue_folder().c_str());
    textdomain(kDomain);
}

#endif

}  // namespace language
