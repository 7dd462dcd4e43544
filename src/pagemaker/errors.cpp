// Showing names and messages as one line each.
#include "pagemaker/errors.h"

#include <cstdio>

namespace psdf {

namespace {

// Bytes from 128 up do not count, so UTF-8 letters pass whole; as a signed char they could be
// negative and fall below 32.
bool is_control(unsigned char c) { return c < 32 || c == 127; }

void append_escaped(std::string& out, unsigned char c) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default: {
            // Exactly the backslash, the x, two digits and the closing zero: byte 27 becomes \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
}

}  // namespace

std::string shown_name(const std::string& name) {
    bool plain = true;
    // Only control bytes force quoting; a name with just a quote or backslash in it returns
    // unchanged.
    for (unsigned char c : name) plain = plain && !is_control(c);
    if (plain) return name;
    std::string out = "\"";
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (is_control(c)) {
            append_escaped(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string one_line(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Backslashes stay single here, so what shown_name already escaped is not escaped twice.
        if (is_control(c)) append_escaped(out, c);
        else out += static_cast<char>(c);
    }
    return out;
}

}  // namespace psdf
