// The one rule for a file name that must not take an existing file's place:
// "stem.ext" when it is free, else "stem-2.ext", "stem-3.ext" and so on. A
// kept picture or a printed one keeps its stem whole, up to "stem-999.ext";
// a picture of the user's added to the chooser's folder gets a name the
// chooser shows whole (at most 12 characters, the stem cut to make room for
// "-2"), up to "-9999". And the rule that makes such a name from the name a
// user's file came with.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace files {

// How the candidate names of a stem are made.
struct Naming {
    std::size_t longest = 0;  // the longest name, extension included; 0 for any length
    bool cut = false;         // a longer stem is cut to fit (else the name is not made)
    int last_number = 999;    // the last "-n" tried
};
// A kept or printed picture's names: the stem whole, up to "-999".
inline constexpr Naming kKeptNaming{0, false, 999};
// A picture's names in the chooser's folder as the page makes them: at most
// 12 characters, the stem's end giving way to "-2", "-3" ..., up to "-9999".
inline constexpr Naming kPictureNaming{12, true, 9999};

// What an attempt at one candidate name came to.
enum class NameAttempt {
    Taken,   // a file of that name is there: the next name is tried
    Done,    // the name was used
    Failed,  // something else went wrong: no further name is tried
};

// The candidate name of number n (1 for the plain name); empty when the name
// cannot be made that short.
std::string numbered_name(std::string_view stem, std::string_view ext, int n, const Naming& naming = kKeptNaming);

// Tries the candidate names in turn until an attempt is not Taken; the name
// of that attempt when it was Done, else empty (an attempt Failed, or every
// name up to the last number was taken).
std::string first_free_name(std::string_view stem, std::string_view ext,
                            const std::function<NameAttempt(const std::string& name)>& attempt,
                            const Naming& naming = kKeptNaming);

// The stem of a user's file name in the chooser's characters: the extension
// ".sdf" (any case) taken off, lower-case ASCII letters, digits, '-' and '_';
// letters lose their accents, a few are spelled out (ß "ss", æ "ae"), and any
// run of other characters (or of bytes that are no UTF-8) becomes one '-';
// no '-' or '_' at the start, no '-' at the end; "picture" when nothing is
// left. "Kätzchen groß.SDF" gives "katzchen-gross".
std::string plain_stem(std::string_view utf8_name);

// True for a name the chooser lists as a picture: one ending in ".sdf" (any case).
bool is_picture_name(std::string_view name);

// The name a user's picture named `wanted` gets in the chooser's folder: its
// plain stem with ".sdf", cut and numbered by kPictureNaming, the first that
// `taken` does not say is taken (names compared without case). Empty when
// `wanted` is no picture name or every such name is taken.
std::string free_picture_name(std::string_view wanted, const std::function<bool(const std::string& name)>& taken);

}  // namespace files
