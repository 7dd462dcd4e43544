// Looking the book's messages up: gettext's catalogues of the "pembol" domain
// on the desktop, chosen by the locale as in every Debian program.
#include "language/words.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <unordered_map>
#else
#include <libintl.h>
#include <limits.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace language {

std::string format(const char* pattern, ...) {
    // Most messages fit the first buffer; a longer one is written again in full.
    char first[512];
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(first, sizeof first, pattern, args);
    va_end(args);
    std::string out;
    if (length > 0 && static_cast<std::size_t>(length) < sizeof first) {
        out.assign(first, static_cast<std::size_t>(length));
    } else if (length > 0) {
        out.resize(static_cast<std::size_t>(length));
        std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    }
    va_end(again);
    return out;
}

#ifdef __EMSCRIPTEN__

// In the browser the page holds the catalogue of the language it shows
// (made from the same po/ files): Module.pembolWords, with lookup(id) and
// plural(one, many, n), each a translation or null, and a generation that
// goes up when the page changes its language.
EM_JS(int, pembol_words_generation, (), {
    var words = Module.pembolWords;
    return words ? words.generation | 0 : 0;
});

// The translation as a new UTF-8 string (the caller frees it), or 0 for none.
EM_JS(char*, pembol_words_lookup, (const char* one, const char* many, int plural, double n), {
    var words = Module.pembolWords;
    if (!words) return 0;
    var found = plural ? words.plural(UTF8ToString(one), UTF8ToString(many), n) : words.lookup(UTF8ToString(one));
    if (typeof found !== 'string') return 0;
    var size = lengthBytesUTF8(found) + 1;
    var at = _malloc(size);
    if (at) stringToUTF8(found, at, size);
    return at;
});

namespace {

// The translations looked up, by the message's text: kept until the page
// changes its language, so that a message is looked up once.
struct Looked {
    int generation = -1;
    std::unordered_map<std::string, std::string> texts;
};

const char* looked_up(const char* one, const char* many, bool plural, unsigned long n) {
    static Looked looked;
    const int generation = pembol_words_generation();
    if (generation != looked.generation) {
        looked.texts.clear();
        looked.generation = generation;
    }
    std::string key = plural ? std::string(one) + '\0' + many + '\0' + std::to_string(n) : std::string(one);
    auto it = looked.texts.find(key);
    if (it == looked.texts.end()) {
        char* found = pembol_words_lookup(one, many, plural ? 1 : 0, static_cast<double>(n));
        std::string text = found != nullptr ? found : (plural && n != 1 ? many : one);
        std::free(found);
        it = looked.texts.emplace(std::move(key), std::move(text)).first;
    }
    return it->second.c_str();
}

}  // namespace

const char* translate(const char* message) { return looked_up(message, message, false, 0); }

const char* translate_plural(const char* one, const char* many, unsigned long n) {
    return looked_up(one, many, true, n);
}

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
