// The one rule for a file name that must not take an existing file's place:
// "stem.ext" when it is free, else "stem-2.ext", "stem-3.ext" and so on, up
// to "stem-999.ext". Keeping a picture and adding one of the user's own use it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What an attempt at one candidate name came to.
enum class NameAttempt {
    Taken,   // a file of that name is there: the next name is tried
    Done,    // the name was used
    Failed,  // something else went wrong: no further name is tried
};

// The candidate name of number n (1 for the plain name).
std::string numbered_name(std::string_view stem, std::string_view ext, int n);

// Tries the candidate names in turn until an attempt is not Taken; the name
// of that attempt when it was Done, else empty (an attempt Failed, or every
// name up to 999 was taken).
std::string first_free_name(std::string_view stem, std::string_view ext,
                            const std::function<NameAttempt(const std::string& name)>& attempt);

}  // namespace platform
