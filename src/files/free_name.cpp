// The numbered names, tried in order, and the chooser's characters for a
// user's file name.
#include "files/free_name.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace files {

namespace {

// Turns a user's file name into a short stem of a-z, 0-9, '-' and '_', and finds a numbered name
// that the caller's callback accepts. For a picture, free_picture_name checks the extension,
// plain_stem decodes the UTF-8 with next_code and respells it with spelled, and cut_stem shortens
// the result. first_free_name then builds each candidate with numbered_name and offers it to the
// callback. Nothing here touches the disk or keeps state between calls: the callback alone knows
// which names exist. Failure comes back as an empty string.
constexpr std::string_view kPictureExtension = ".sdf";

// The letters beyond ASCII that a name keeps, as the chooser's characters:
// the Latin letters of Unicode's Latin-1, Extended-A and -B and Extended
// Additional blocks, the ligatures and the full-width forms, lower-cased,
// their accents dropped (the letters' compatibility decompositions) and a
// few spelled out. Every other character becomes '-'.
struct Spelling {
    // The Unicode code point, and the key the table is searched by.
    std::uint32_t code;
    // One to three characters. They are string literals, so the view that spelled returns into
    // them stays valid for the whole run.
    const char* ascii;
};
// Must stay sorted by rising code, each code once: spelled does a binary search, and an entry out
// of order could be missed. Capitals and small letters need an entry each, since only ASCII
// letters are lower-cased by arithmetic. A spelling may hold '-' itself, as 0x00BD gives "1-2";
// plain_stem still joins that '-' with one before it.
constexpr Spelling kSpellings[] = {
    {0x00AA, "a"}, {0x00B2, "2"}, {0x00B3, "3"}, {0x00B9, "1"}, {0x00BA, "o"}, {0x00BC, "1-4"},
    {0x00BD, "1-2"}, {0x00BE, "3-4"}, {0x00C0, "a"}, {0x00C1, "a"}, {0x00C2, "a"}, {0x00C3, "a"},
    {0x00C4, "a"}, {0x00C5, "a"}, {0x00C6, "ae"}, {0x00C7, "c"}, {0x00C8, "e"}, {0x00C9, "e"}, {0x00CA, "e"},
    {0x00CB, "e"}, {0x00CC, "i"}, {0x00CD, "i"}, {0x00CE, "i"}, {0x00CF, "i"}, {0x00D0, "d"}, {0x00D1, "n"},
    {0x00D2, "o"}, {0x00D3, "o"}, {0x00D4, "o"}, {0x00D5, "o"}, {0x00D6, "o"}, {0x00D8, "o"}, {0x00D9, "u"},
    {0x00DA, "u"}, {0x00DB, "u"}, {0x00DC, "u"}, {0x00DD, "y"}, {0x00DE, "th"}, {0x00DF, "ss"}, {0x00E0, "a"},
    {0x00E1, "a"}, {0x00E2, "a"}, {0x00E3, "a"}, {0x00E4, "a"}, {0x00E5, "a"}, {0x00E6, "ae"}, {0x00E7, "c"},
    {0x00E8, "e"}, {0x00E9, "e"}, {0x00EA, "e"}, {0x00EB, "e"}, {0x00EC, "i"}, {0x00ED, "i"}, {0x00EE, "i"},
    {0x00EF, "i"}, {0x00F0, "d"}, {0x00F1, "n"}, {0x00F2, "o"}, {0x00F3, "o"}, {0x00F4, "o"}, {0x00F5, "o"},
    {0x00F6, "o"}, {0x00F8, "o"}, {0x00F9, "u"}, {0x00FA, "u"}, {0x00FB, "u"}, {0x00FC, "u"}, {0x00FD, "y"},
    {0x00FE, "th"}, {0x00FF, "y"}, {0x0100, "a"}, {0x0101, "a"}, {0x0102, "a"}, {0x0103, "a"}, {0x0104, "a"},
    {0x0105, "a"}, {0x0106, "c"}, {0x0107, "c"}, {0x0108, "c"}, {0x0109, "c"}, {0x010A, "c"}, {0x010B, "c"},
    {0x010C, "c"}, {0x010D, "c"}, {0x010E, "d"}, {0x010F, "d"}, {0x0110, "d"}, {0x0111, "d"}, {0x0112, "e"},
    {0x0113, "e"}, {0x0114, "e"}, {0x0115, "e"}, {0x0116, "e"}, {0x0117, "e"}, {0x0118, "e"}, {0x0119, "e"},
    {0x011A, "e"}, {0x011B, "e"}, {0x011C, "g"}, {0x011D, "g"}, {0x011E, "g"}, {0x011F, "g"}, {0x0120, "g"},
    {0x0121, "g"}, {0x0122, "g"}, {0x0123, "g"}, {0x0124, "h"}, {0x0125, "h"}, {0x0128, "i"}, {0x0129, "i"},
    {0x012A, "i"}, {0x012B, "i"}, {0x012C, "i"}, {0x012D, "i"}, {0x012E, "i"}, {0x012F, "i"}, {0x0130, "i"},
    {0x0131, "i"}, {0x0132, "ij"}, {0x0133, "ij"}, {0x0134, "j"}, {0x0135, "j"}, {0x0136, "k"}, {0x0137, "k"},
    {0x0139, "l"}, {0x013A, "l"}, {0x013B, "l"}, {0x013C, "l"}, {0x013D, "l"}, {0x013E, "l"}, {0x013F, "l"},
    {0x0140, "l"}, {0x0141, "l"}, {0x0142, "l"}, {0x0143, "n"}, {0x0144, "n"}, {0x0145, "n"}, {0x0146, "n"},
    {0x0147, "n"}, {0x0148, "n"}, {0x0149, "-n"}, {0x014C, "o"}, {0x014D, "o"}, {0x014E, "o"}, {0x014F, "o"},
    {0x0150, "o"}, {0x0151, "o"}, {0x0152, "oe"}, {0x0153, "oe"}, {0x0154, "r"}, {0x0155, "r"}, {0x0156, "r"},
    {0x0157, "r"}, {0x0158, "r"}, {0x0159, "r"}, {0x015A, "s"}, {0x015B, "s"}, {0x015C, "s"}, {0x015D, "s"},
    {0x015E, "s"}, {0x015F, "s"}, {0x0160, "s"}, {0x0161, "s"}, {0x0162, "t"}, {0x0163, "t"}, {0x0164, "t"},
    {0x0165, "t"}, {0x0168, "u"}, {0x0169, "u"}, {0x016A, "u"}, {0x016B, "u"}, {0x016C, "u"}, {0x016D, "u"},
    {0x016E, "u"}, {0x016F, "u"}, {0x0170, "u"}, {0x0171, "u"}, {0x0172, "u"}, {0x0173, "u"}, {0x0174, "w"},
    {0x0175, "w"}, {0x0176, "y"}, {0x0177, "y"}, {0x0178, "y"}, {0x0179, "z"}, {0x017A, "z"}, {0x017B, "z"},
    {0x017C, "z"}, {0x017D, "z"}, {0x017E, "z"}, {0x017F, "s"}, {0x01A0, "o"}, {0x01A1, "o"}, {0x01AF, "u"},
    {0x01B0, "u"}, {0x01C4, "dz"}, {0x01C5, "dz"}, {0x01C6, "dz"}, {0x01C7, "lj"}, {0x01C8, "lj"},
    {0x01C9, "lj"}, {0x01CA, "nj"}, {0x01CB, "nj"}, {0x01CC, "nj"}, {0x01CD, "a"}, {0x01CE, "a"},
    {0x01CF, "i"}, {0x01D0, "i"}, {0x01D1, "o"}, {0x01D2, "o"}, {0x01D3, "u"}, {0x01D4, "u"}, {0x01D5, "u"},
    {0x01D6, "u"}, {0x01D7, "u"}, {0x01D8, "u"}, {0x01D9, "u"}, {0x01DA, "u"}, {0x01DB, "u"}, {0x01DC, "u"},
    {0x01DE, "a"}, {0x01DF, "a"}, {0x01E0, "a"}, {0x01E1, "a"}, {0x01E6, "g"}, {0x01E7, "g"}, {0x01E8, "k"},
    {0x01E9, "k"}, {0x01EA, "o"}, {0x01EB, "o"}, {0x01EC, "o"}, {0x01ED, "o"}, {0x01F0, "j"}, {0x01F1, "dz"},
    {0x01F2, "dz"}, {0x01F3, "dz"}, {0x01F4, "g"}, {0x01F5, "g"}, {0x01F8, "n"}, {0x01F9, "n"}, {0x01FA, "a"},
    {0x01FB, "a"}, {0x0200, "a"}, {0x0201, "a"}, {0x0202, "a"}, {0x0203, "a"}, {0x0204, "e"}, {0x0205, "e"},
    {0x0206, "e"}, {0x0207, "e"}, {0x0208, "i"}, {0x0209, "i"}, {0x020A, "i"}, {0x020B, "i"}, {0x020C, "o"},
    {0x020D, "o"}, {0x020E, "o"}, {0x020F, "o"}, {0x0210, "r"}, {0x0211, "r"}, {0x0212, "r"}, {0x0213, "r"},
    {0x0214, "u"}, {0x0215, "u"}, {0x0216, "u"}, {0x0217, "u"}, {0x0218, "s"}, {0x0219, "s"}, {0x021A, "t"},
    {0x021B, "t"}, {0x021E, "h"}, {0x021F, "h"}, {0x0226, "a"}, {0x0227, "a"}, {0x0228, "e"}, {0x0229, "e"},
    {0x022A, "o"}, {0x022B, "o"}, {0x022C, "o"}, {0x022D, "o"}, {0x022E, "o"}, {0x022F, "o"}, {0x0230, "o"},
    {0x0231, "o"}, {0x0232, "y"}, {0x0233, "y"}, {0x1E00, "a"}, {0x1E01, "a"}, {0x1E02, "b"}, {0x1E03, "b"},
    {0x1E04, "b"}, {0x1E05, "b"}, {0x1E06, "b"}, {0x1E07, "b"}, {0x1E08, "c"}, {0x1E09, "c"}, {0x1E0A, "d"},
    {0x1E0B, "d"}, {0x1E0C, "d"}, {0x1E0D, "d"}, {0x1E0E, "d"}, {0x1E0F, "d"}, {0x1E10, "d"}, {0x1E11, "d"},
    {0x1E12, "d"}, {0x1E13, "d"}, {0x1E14, "e"}, {0x1E15, "e"}, {0x1E16, "e"}, {0x1E17, "e"}, {0x1E18, "e"},
    {0x1E19, "e"}, {0x1E1A, "e"}, {0x1E1B, "e"}, {0x1E1C, "e"}, {0x1E1D, "e"}, {0x1E1E, "f"}, {0x1E1F, "f"},
    {0x1E20, "g"}, {0x1E21, "g"}, {0x1E22, "h"}, {0x1E23, "h"}, {0x1E24, "h"}, {0x1E25, "h"}, {0x1E26, "h"},
    {0x1E27, "h"}, {0x1E28, "h"}, {0x1E29, "h"}, {0x1E2A, "h"}, {0x1E2B, "h"}, {0x1E2C, "i"}, {0x1E2D, "i"},
    {0x1E2E, "i"}, {0x1E2F, "i"}, {0x1E30, "k"}, {0x1E31, "k"}, {0x1E32, "k"}, {0x1E33, "k"}, {0x1E34, "k"},
    {0x1E35, "k"}, {0x1E36, "l"}, {0x1E37, "l"}, {0x1E38, "l"}, {0x1E39, "l"}, {0x1E3A, "l"}, {0x1E3B, "l"},
    {0x1E3C, "l"}, {0x1E3D, "l"}, {0x1E3E, "m"}, {0x1E3F, "m"}, {0x1E40, "m"}, {0x1E41, "m"}, {0x1E42, "m"},
    {0x1E43, "m"}, {0x1E44, "n"}, {0x1E45, "n"}, {0x1E46, "n"}, {0x1E47, "n"}, {0x1E48, "n"}, {0x1E49, "n"},
    {0x1E4A, "n"}, {0x1E4B, "n"}, {0x1E4C, "o"}, {0x1E4D, "o"}, {0x1E4E, "o"}, {0x1E4F, "o"}, {0x1E50, "o"},
    {0x1E51, "o"}, {0x1E52, "o"}, {0x1E53, "o"}, {0x1E54, "p"}, {0x1E55, "p"}, {0x1E56, "p"}, {0x1E57, "p"},
    {0x1E58, "r"}, {0x1E59, "r"}, {0x1E5A, "r"}, {0x1E5B, "r"}, {0x1E5C, "r"}, {0x1E5D, "r"}, {0x1E5E, "r"},
    {0x1E5F, "r"}, {0x1E60, "s"}, {0x1E61, "s"}, {0x1E62, "s"}, {0x1E63, "s"}, {0x1E64, "s"}, {0x1E65, "s"},
    {0x1E66, "s"}, {0x1E67, "s"}, {0x1E68, "s"}, {0x1E69, "s"}, {0x1E6A, "t"}, {0x1E6B, "t"}, {0x1E6C, "t"},
    {0x1E6D, "t"}, {0x1E6E, "t"}, {0x1E6F, "t"}, {0x1E70, "t"}, {0x1E71, "t"}, {0x1E72, "u"}, {0x1E73, "u"},
    {0x1E74, "u"}, {0x1E75, "u"}, {0x1E76, "u"}, {0x1E77, "u"}, {0x1E78, "u"}, {0x1E79, "u"}, {0x1E7A, "u"},
    {0x1E7B, "u"}, {0x1E7C, "v"}, {0x1E7D, "v"}, {0x1E7E, "v"}, {0x1E7F, "v"}, {0x1E80, "w"}, {0x1E81, "w"},
    {0x1E82, "w"}, {0x1E83, "w"}, {0x1E84, "w"}, {0x1E85, "w"}, {0x1E86, "w"}, {0x1E87, "w"}, {0x1E88, "w"},
    {0x1E89, "w"}, {0x1E8A, "x"}, {0x1E8B, "x"}, {0x1E8C, "x"}, {0x1E8D, "x"}, {0x1E8E, "y"}, {0x1E8F, "y"},
    {0x1E90, "z"}, {0x1E91, "z"}, {0x1E92, "z"}, {0x1E93, "z"}, {0x1E94, "z"}, {0x1E95, "z"}, {0x1E96, "h"},
    {0x1E97, "t"}, {0x1E98, "w"}, {0x1E99, "y"}, {0x1E9A, "a-"}, {0x1E9B, "s"}, {0x1E9E, "ss"}, {0x1EA0, "a"},
    {0x1EA1, "a"}, {0x1EA2, "a"}, {0x1EA3, "a"}, {0x1EA4, "a"}, {0x1EA5, "a"}, {0x1EA6, "a"}, {0x1EA7, "a"},
    {0x1EA8, "a"}, {0x1EA9, "a"}, {0x1EAA, "a"}, {0x1EAB, "a"}, {0x1EAC, "a"}, {0x1EAD, "a"}, {0x1EAE, "a"},
    {0x1EAF, "a"}, {0x1EB0, "a"}, {0x1EB1, "a"}, {0x1EB2, "a"}, {0x1EB3, "a"}, {0x1EB4, "a"}, {0x1EB5, "a"},
    {0x1EB6, "a"}, {0x1EB7, "a"}, {0x1EB8, "e"}, {0x1EB9, "e"}, {0x1EBA, "e"}, {0x1EBB, "e"}, {0x1EBC, "e"},
    {0x1EBD, "e"}, {0x1EBE, "e"}, {0x1EBF, "e"}, {0x1EC0, "e"}, {0x1EC1, "e"}, {0x1EC2, "e"}, {0x1EC3, "e"},
    {0x1EC4, "e"}, {0x1EC5, "e"}, {0x1EC6, "e"}, {0x1EC7, "e"}, {0x1EC8, "i"}, {0x1EC9, "i"}, {0x1ECA, "i"},
    {0x1ECB, "i"}, {0x1ECC, "o"}, {0x1ECD, "o"}, {0x1ECE, "o"}, {0x1ECF, "o"}, {0x1ED0, "o"}, {0x1ED1, "o"},
    {0x1ED2, "o"}, {0x1ED3, "o"}, {0x1ED4, "o"}, {0x1ED5, "o"}, {0x1ED6, "o"}, {0x1ED7, "o"}, {0x1ED8, "o"},
    {0x1ED9, "o"}, {0x1EDA, "o"}, {0x1EDB, "o"}, {0x1EDC, "o"}, {0x1EDD, "o"}, {0x1EDE, "o"}, {0x1EDF, "o"},
    {0x1EE0, "o"}, {0x1EE1, "o"}, {0x1EE2, "o"}, {0x1EE3, "o"}, {0x1EE4, "u"}, {0x1EE5, "u"}, {0x1EE6, "u"},
    {0x1EE7, "u"}, {0x1EE8, "u"}, {0x1EE9, "u"}, {0x1EEA, "u"}, {0x1EEB, "u"}, {0x1EEC, "u"}, {0x1EED, "u"},
    {0x1EEE, "u"}, {0x1EEF, "u"}, {0x1EF0, "u"}, {0x1EF1, "u"}, {0x1EF2, "y"}, {0x1EF3, "y"}, {0x1EF4, "y"},
    {0x1EF5, "y"}, {0x1EF6, "y"}, {0x1EF7, "y"}, {0x1EF8, "y"}, {0x1EF9, "y"}, {0xFB00, "ff"}, {0xFB01, "fi"},
    {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"}, {0xFB05, "st"}, {0xFB06, "st"}, {0xFF0D, "-"},
    {0xFF10, "0"}, {0xFF11, "1"}, {0xFF12, "2"}, {0xFF13, "3"}, {0xFF14, "4"}, {0xFF15, "5"}, {0xFF16, "6"},
    {0xFF17, "7"}, {0xFF18, "8"}, {0xFF19, "9"}, {0xFF21, "a"}, {0xFF22, "b"}, {0xFF23, "c"}, {0xFF24, "d"},
    {0xFF25, "e"}, {0xFF26, "f"}, {0xFF27, "g"}, {0xFF28, "h"}, {0xFF29, "i"}, {0xFF2A, "j"}, {0xFF2B, "k"},
    {0xFF2C, "l"}, {0xFF2D, "m"}, {0xFF2E, "n"}, {0xFF2F, "o"}, {0xFF30, "p"}, {0xFF31, "q"}, {0xFF32, "r"},
    {0xFF33, "s"}, {0xFF34, "t"}, {0xFF35, "u"}, {0xFF36, "v"}, {0xFF37, "w"}, {0xFF38, "x"}, {0xFF39, "y"},
    {0xFF3A, "z"}, {0xFF3F, "_"}, {0xFF41, "a"}, {0xFF42, "b"}, {0xFF43, "c"}, {0xFF44, "d"}, {0xFF45, "e"},
    {0xFF46, "f"}, {0xFF47, "g"}, {0xFF48, "h"}, {0xFF49, "i"}, {0xFF4A, "j"}, {0xFF4B, "k"}, {0xFF4C, "l"},
    {0xFF4D, "m"}, {0xFF4E, "n"}, {0xFF4F, "o"}, {0xFF50, "p"}, {0xFF51, "q"}, {0xFF52, "r"}, {0xFF53, "s"},
    {0xFF54, "t"}, {0xFF55, "u"}, {0xFF56, "v"}, {0xFF57, "w"}, {0xFF58, "x"}, {0xFF59, "y"}, {0xFF5A, "z"},

};

// The next character of `s` from `at` on, moving `at` past it; a byte that
// starts no well-formed UTF-8 sequence is a character of its own (0xFFFD).
std::uint32_t next_code(std::string_view s, std::size_t& at) {
    // Unsigned, because char may be signed: a byte such as 0xC3 would then be negative and pass
    // the test for ASCII below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Needs `at` below s.size(); the loop in plain_stem sees to that.
    const std::uint8_t first = byte(at);
    int more = 0;
    // `least` is the smallest code that needs a sequence of this length, so that a longer spelling
    // of a smaller code can be refused below.
    std::uint32_t code = 0, least = 0;
    if (first < 0x80) {
        ++at;
        return first;
    } else if ((first & 0xE0) == 0xC0) {
        // Two bytes, for example C3 A9: C3 leaves 3 here, and the loop below makes 3 << 6 | 29h =
        // E9h, the letter e with an acute accent.
        more = 1, code = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        more = 2, code = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        more = 3, code = first & 0x07, least = 0x10000;
    } else {
        // A continuation byte with no lead byte before it (80h to BFh), or F8h and above, which
        // start no sequence.
        ++at;
        return 0xFFFD;
    }
    // at + more is the index of the sequence's last byte, so this catches a name that ends in
    // mid-sequence before the loop reads past its end.
    if (at + static_cast<std::size_t>(more) >= s.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i <= more; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Only the lead byte is passed over, so the byte that broke the sequence is read
            // afresh: C3 41 gives 0xFFFD and then 'A', and the 'A' is not lost.
            ++at;
            return 0xFFFD;
        }
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (C0 AF would give 2Fh, below 80h), codes past the end of Unicode and
    // the UTF-16 surrogates. The continuation bytes left behind then come out as 0xFFFD one by
    // one, and plain_stem joins the resulting '-' into one.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        ++at;
        return 0xFFFD;
    }
    at += static_cast<std::size_t>(more) + 1;
    return code;
}

// How a character is written in the chooser's characters: a letter, digit,
// '-' or '_' as itself (lower-cased), an accent as nothing, anything else
// as '-' (the caller joins runs of them).
std::string_view spelled(std::uint32_t code, char& ascii) {
    // For ASCII the returned view points at the caller's `ascii`, so that variable must outlive
    // the view.
    if (code < 0x80) {
        ascii = static_cast<char>(code);
        if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<char>(ascii - 'A' + 'a');
        const bool kept = (ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9') || ascii == '-' || ascii == '_';
        // Spaces, dots, slashes and control characters all end here.
        if (!kept) ascii = '-';
        return std::string_view(&ascii, 1);
    }
    // Dropping it makes a decomposed letter match the composed one: 'e' followed by U+0301 gives
    // "e", just as U+00E9 does through the table.
    if (code >= 0x0300 && code <= 0x036F) return {};  // a combining accent
    const auto found = std::lower_bound(std::begin(kSpellings), std::end(kSpellings), code,
                                        [](const Spelling& s, std::uint32_t c) { return s.code < c; });
    // lower_bound gives the first entry not below `code`, which may be a later character or the
    // end of the table, so both must be checked before the entry is used.
    if (found != std::end(kSpellings) && found->code == code) return found->ascii;
    return "-";
}

// Compares bytes and folds only A to Z, so the result does not depend on the locale, and bytes of
// UTF-8 letters must match exactly.
bool same_without_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The stem cut to `room` characters, without the '-' that may end it then.
std::string cut_stem(std::string_view stem, std::size_t room) {
    // substr takes what there is when the stem is shorter than `room`. The trimming below happens
    // either way: "my-long-name" cut to 8 is "my-long-", which becomes "my-long". A stem of
    // nothing but '-' comes back empty.
    std::string cut(stem.substr(0, room));
    while (!cut.empty() && cut.back() == '-') cut.pop_back();
    return cut;
}

}  // namespace

// Builds stem, number and extension, where `longest` limits the whole name and 0 means no limit.
// When the name is too long the stem gives way, not the number or extension: "picture", ".sdf" and
// 12 under a limit of 12 leave room for 5, giving "pictu-12.sdf". An empty result means that no
// name fits.
std::string numbered_name(std::string_view stem, std::string_view ext, int n, const Naming& naming) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict, GCC bug 105329)
    // on `"-" + std::to_string(n)` inlined into a longer concatenation.
    std::string tail;
    // The first name carries no number, so the second one tried ends in "-2".
    if (n > 1) tail.append("-").append(std::to_string(n));
    std::string name;
    if (naming.longest == 0) {
        name = stem;
    } else {
        // At least one character must remain for the stem. The test also keeps the unsigned
        // subtraction below from wrapping round to a huge room.
        if (naming.longest <= ext.size() + tail.size()) return {};
        const std::size_t room = naming.longest - ext.size() - tail.size();
        // Without leave to cut, a stem that is too long is refused. The room shrinks as the number
        // gains digits, so a stem that fits with "-9" may fail with "-10".
        if (!naming.cut && stem.size() > room) return {};
        // Runs even when the stem fits, so under a limit a '-' at its end goes too; without a
        // limit the stem is used as it stands.
        name = cut_stem(stem, room);
        if (name.empty()) return {};
    }
    name.append(tail).append(ext);
    return name;
}

// Offers the names numbered 1 to last_number, that one included, and returns the first that
// `attempt` reports Done. Each name is offered once and none after Done or Failed, so `attempt`
// can itself do the work that claims the name.
std::string first_free_name(std::string_view stem, std::string_view ext,
                            const std::function<NameAttempt(const std::string& name)>& attempt, const Naming& naming) {
    for (int n = 1; n <= naming.last_number; ++n) {
        std::string name = numbered_name(stem, ext, n, naming);
        // Under a limit, higher numbers leave no more room for the stem, so once a name does not
        // fit the later ones will not either and the search ends.
        if (name.empty()) return name;
        switch (attempt(name)) {
            // This continues the for loop, not the switch: on to the next number.
            case NameAttempt::Taken: continue;
            case NameAttempt::Done: return name;
            case NameAttempt::Failed: return std::string();
        }
    }
    // Every number was taken. The caller gets the same empty string as for Failed or for a name
    // that does not fit.
    return std::string();
}

// Looks only at the ending, in either case: "A.SDF" passes, and so does a bare ".sdf", whose stem
// is empty. The length is tested first because the subtraction would otherwise wrap for a shorter
// name.
bool is_picture_name(std::string_view name) {
    return name.size() >= kPictureExtension.size() &&
           same_without_case(name.substr(name.size() - kPictureExtension.size()), kPictureExtension);
}

// Makes a stem that is not empty and neither starts nor ends with '-': "Ma Photo (Été).SDF"
// becomes "ma-photo-ete", the space and the bracket joined into one '-' and the closing bracket
// trimmed off the end.
std::string plain_stem(std::string_view utf8_name) {
    std::string_view name = utf8_name;
    // Only the picture extension is taken off, and once. Another one stays as part of the name,
    // its dot respelled: "cat.png" gives "cat-png".
    if (is_picture_name(name)) name.remove_suffix(kPictureExtension.size());
    std::string stem;
    // There is no step here because next_code moves `at` on by at least one byte at each call,
    // which also ends the loop on malformed input.
    for (std::size_t at = 0; at < name.size();) {
        // Declared outside the inner loop because the view that loop walks may point at it.
        char ascii = 0;
        for (const char c : spelled(next_code(name, at), ascii)) {
            // None at the start, one for a run.
            if ((c == '-' || c == '_') && stem.empty()) continue;
            // back() is allowed here: a '-' with an empty stem was skipped just above. Only '-' is
            // joined, so "a__b" keeps both underscores.
            if (c == '-' && stem.back() == '-') continue;
            stem.push_back(c);
        }
    }
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    return stem.empty() ? "picture" : stem;
}

// With "cat.sdf" and "cat-2.sdf" taken, "Cat.SDF" gives "cat-3.sdf", as far as kPictureNaming's
// limits allow. `taken` sees the respelled lower-case names, not the one the user gave.
std::string free_picture_name(std::string_view wanted, const std::function<bool(const std::string& name)>& taken) {
    if (!is_picture_name(wanted)) return {};
    // Cuts to the room an unnumbered name has; numbered_name then works out the smaller room that
    // a number leaves.
    std::string stem = cut_stem(plain_stem(wanted), kPictureNaming.longest - kPictureExtension.size());
    if (stem.empty()) stem = "picture";
    // A yes or no from `taken` becomes Taken or Done and not Failed, so an empty result from here
    // means that no free name was found within the limits. The name is only looked up; creating
    // the file is left to the caller.
    return first_free_name(
        stem, kPictureExtension,
        [&](const std::string& name) { return taken(name) ? NameAttempt::Taken : NameAttempt::Done; }, kPictureNaming);
}

}  // namespace files
