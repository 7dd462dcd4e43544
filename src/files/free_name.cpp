// The numbered names, tried in order.
#include "files/free_name.h"

namespace platform {

namespace {
constexpr int kLastNumber = 999;
}

std::string numbered_name(std::string_view stem, std::string_view ext, int n) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict, GCC bug 105329)
    // on `"-" + std::to_string(n)` inlined into a longer concatenation.
    std::string name(stem);
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(ext);
    return name;
}

std::string first_free_name(std::string_view stem, std::string_view ext,
                            const std::function<NameAttempt(const std::string& name)>& attempt) {
    for (int n = 1; n <= kLastNumber; ++n) {
        std::string name = numbered_name(stem, ext, n);
        switch (attempt(name)) {
            case NameAttempt::Taken: continue;
            case NameAttempt::Done: return name;
            case NameAttempt::Failed: return std::string();
        }
    }
    return std::string();
}

}  // namespace platform
