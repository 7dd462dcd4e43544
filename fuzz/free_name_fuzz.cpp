// Fuzz target: the name a user's picture gets in the chooser, made from a
// file name of any bytes (the page hands in whatever name the browser gave
// the file): only the chooser's characters, at most 12 of them, ".sdf" at
// the end, and a taken name giving way to a free one.
#include <cstdint>
#include <set>
#include <string>

#include "files/free_name.h"

namespace {

bool chooser_character(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string wanted(reinterpret_cast<const char*>(data), size);
    const std::string stem = files::plain_stem(wanted);
    if (stem.empty() || stem.front() == '-' || stem.front() == '_' || stem.back() == '-') __builtin_trap();
    for (const char c : stem)
        if (!chooser_character(c)) __builtin_trap();

    std::set<std::string> taken;
    const auto is_taken = [&](const std::string& name) { return taken.count(name) > 0; };
    const std::string first = files::free_picture_name(wanted, is_taken);
    if (first.empty() != !files::is_picture_name(wanted)) __builtin_trap();
    if (first.empty()) return 0;
    if (first.size() > 12 || first.size() < 5 || first.compare(first.size() - 4, 4, ".sdf") != 0) __builtin_trap();
    taken.insert(first);
    const std::string second = files::free_picture_name(wanted, is_taken);
    if (second.empty() || second == first || second.size() > 12) __builtin_trap();
    return 0;
}
