// Names for the cases of parameterised tests.
#include "support/cases.h"

#include <cctype>

namespace support {

// Builds a test name by dropping separators and raising the letter after each.
std::string case_name(const std::string& what) {
    std::string name;
    bool word_start = true;
    for (unsigned char c : what) {
        if (std::isalnum(c) == 0) {
            word_start = true;
            continue;
        }
        name += static_cast<char>(word_start ? std::toupper(c) : c);
        word_start = false;
    }
    // GoogleTest refuses empty names, so a description such as "--" gets this one.
    return name.empty() ? "Unnamed" : name;
}

}  // namespace support
