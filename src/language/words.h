// The words the book says around its screens (notices, help, messages on
// standard error), in the user's language: looked up in the "pembol" message
// catalogues (po/). Messages are marked _("...") where they are used, and
// N_("...") where a table holds them to be looked up later; xgettext finds
// both. A message with values in it is a printf pattern, filled in by
// language::format, so that a translation may put them in another order
// ("%2$s ... %1$s").
#pragma once

#include <string>

namespace language {

// The catalogue domain of every message of the book, the tool and the page.
inline constexpr const char* kDomain = "pembol";

// `message` in the user's language, or `message` itself when its catalogue
// has no translation of it (or none is chosen).
const char* translate(const char* message) __attribute__((format_arg(1)));
// The form of `one` / `many` for the number n, as the language counts.
const char* translate_plural(const char* one, const char* many, unsigned long n) __attribute__((format_arg(1)))
__attribute__((format_arg(2)));

// A printf pattern filled in, as a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The user's language chosen as every program on the system chooses it (the
// environment's LC_ALL, LC_MESSAGES, LANG and LANGUAGE), with the catalogues
// of the build when the program runs from the build tree and the installed
// ones otherwise. When the named locale is not installed, the messages still
// follow the language it names (see words.cpp). Called once, first thing in
// main; until then every message is the English it is written in.
void start();

// Where the catalogues are looked up (for the tests and --help).
std::string catalogue_folder();

}  // namespace language

#define _(message) ::language::translate(message)
#define N_(message) message
