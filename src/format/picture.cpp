// The picture file format: the header, run-length encoding, and the checks a
// well-formed 320 x 200 picture passes.
#include "picture.h"

#include <cstdio>
#include <cstring>

#include "language/words.h"

namespace sdfformat {

namespace {

// Writes the lowest byte first by shifting, so the host's byte order does not matter: 320 (0x140)
// becomes 40 01 00 00.
void put32(std::uint8_t* at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(u >> (8 * k));
}

// The reverse of put32(). The bytes FF FF FF FF give -1, so a field such as `databas` can come out
// negative and has to be checked before it serves as an offset.
std::int32_t get32(const std::uint8_t* at) {
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(at[k]) << (8 * k);
    return static_cast<std::int32_t>(u);
}

}  // namespace

// Fields are copied one by one because the file packs them without gaps: `xlong` lies at the odd
// offset 21, where a compiler's layout of the struct would not put it.
std::array<std::uint8_t, kHeaderSize> Header::to_bytes() const {
    std::array<std::uint8_t, kHeaderSize> b{};
    put32(&b[offset::kunye], kunye);
    std::memcpy(&b[offset::ureten], ureten.data(), ureten.size());
    b[offset::kod] = kod;
    b[offset::oran] = oran;
    put32(&b[offset::xlong], xlong);
    put32(&b[offset::ylong], ylong);
    b[offset::renkbit] = renkbit;
    put32(&b[offset::databas], databas);
    std::memcpy(&b[offset::acikla], acikla.data(), acikla.size());
    std::memcpy(&b[offset::anarenk], anarenk.data(), anarenk.size());
    return b;
}

// Does not check the length itself; examine() calls it only after comparing the file's size with
// kHeaderSize.
Header Header::from_bytes(const std::uint8_t* b) {
    Header h;
    h.kunye = get32(&b[offset::kunye]);
    std::memcpy(h.ureten.data(), &b[offset::ureten], h.ureten.size());
    h.kod = b[offset::kod];
    h.oran = b[offset::oran];
    h.xlong = get32(&b[offset::xlong]);
    h.ylong = get32(&b[offset::ylong]);
    h.renkbit = b[offset::renkbit];
    h.databas = get32(&b[offset::databas]);
    std::memcpy(h.acikla.data(), &b[offset::acikla], h.acikla.size());
    std::memcpy(h.anarenk.data(), &b[offset::anarenk], h.anarenk.size());
    return h;
}

namespace {

// The length of the level a description begins with, its space included
// ("3-5 " is 4), or 0 when it begins with none. A level is one or two digits,
// '-', one or two digits, then a space.
std::size_t level_length(const std::string& d) {
    // Counts digits from `at` but stops at 3, which is enough to tell that a number is too long:
    // "123-5 " gives 3 and is refused below.
    auto digits = [&](std::size_t at) {
        std::size_t n = 0;
        while (at + n < d.size() && n < 3 && d[at + n] >= '0' && d[at + n] <= '9') ++n;
        return n;
    };
    const std::size_t first = digits(0);
    if (first == 0 || first > 2 || first >= d.size() || d[first] != '-') return 0;
    const std::size_t second = digits(first + 1);
    const std::size_t space = first + 1 + second;
    // For "3-5 House", first is 1, second is 1 and space is 3, so the result is 4. The size is
    // tested before d[space] is read.
    if (second == 0 || second > 2 || space >= d.size() || d[space] != ' ') return 0;
    return space + 1;
}

}  // namespace

std::string page_level(const std::string& description) {
    const std::size_t n = level_length(description);
    // The length includes the space, so one less leaves "3-5".
    return n == 0 ? std::string() : description.substr(0, n - 1);
}

std::string printed_title(const std::string& description) {
    std::size_t from = level_length(description);
    // Skips further spaces after the level. Nothing but spaces there gives npos, which becomes an
    // empty title; without a level the description is kept as it is, leading spaces included.
    if (from > 0) from = description.find_first_not_of(' ', from);
    return from == std::string::npos ? std::string() : description.substr(from);
}

std::string page_title(const Header& header, const std::string& path) {
    std::string description;
    // The size bounds the loop as well as the NUL, since a description of 20 bytes fills the field
    // and has no NUL.
    for (std::size_t k = 0; k < header.acikla.size() && header.acikla[k] != 0; ++k)
        description += static_cast<char>(header.acikla[k]);
    const std::string title = printed_title(description);
    // A title of spaces alone counts as none, and the file's name is used.
    if (title.find_first_not_of(' ') != std::string::npos) return title;
    // Without a '/' find_last_of() gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Longer than 4, so that a file named just ".sdf" keeps its name instead of ending up with an
    // empty title.
    if (name.size() > 4) {
        std::string ending = name.substr(name.size() - 4);
        for (char& c : ending) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (ending == ".sdf") name.resize(name.size() - 4);
    }
    return name;
}

std::string field_text(const std::uint8_t* field, std::size_t size) {
    std::string out;
    for (std::size_t k = 0; k < size && field[k] != 0; ++k) {
        const std::uint8_t c = field[k];
        // The backslash is escaped too, so that one in the text cannot be mistaken for the start
        // of a "\x.." escape.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else if (c >= 128) {
            out += static_cast<char>(c);  // UTF-8 passes as it is
        } else {
            // An escape takes 4 characters and a NUL, which fit in the 8. A line feed gives
            // "\x0a", DEL gives "\x7f".
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        }
    }
    return out;
}

// Looks at the first byte left out: if it continues a character, the cut moves back to where that
// character starts. With size 20 and a two-byte letter at bytes 19 and 20, n goes from 20 to 19,
// and the NULs fill the place.
void put_text(std::uint8_t* field, std::size_t size, const std::string& text) {
    std::size_t n = text.size() < size ? text.size() : size;
    // Do not leave half a UTF-8 character: back off over continuation bytes
    // when the cut falls inside one.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), n);
}

Header plain_header(const std::string& title) {
    Header h;
    h.kunye = kOurTag;
    put_text(h.ureten.data(), h.ureten.size(), kProducer);
    h.kod = 0;
    h.oran = 0;
    h.xlong = kWidth;
    h.ylong = kHeight;
    h.renkbit = 4;
    // The runs start right behind the header, where encode_picture() appends them.
    h.databas = static_cast<std::int32_t>(kHeaderSize);
    put_text(h.acikla.data(), h.acikla.size(), title);
    // Three bytes a colour, in index order: colour 15 takes bytes 45 to 47, the last of the 48.
    for (int c = 0; c < 16; ++c) {
        h.anarenk[3 * c] = kPalette[c].r;
        h.anarenk[3 * c + 1] = kPalette[c].g;
        h.anarenk[3 * c + 2] = kPalette[c].b;
    }
    return h;
}

// Each run has at least one pixel, so the loop always moves on and no run of length 0 is written.
// 40 pixels of colour 4 become runs of 15, 15 and 10: F4 F4 A4.
std::vector<std::uint8_t> encode_runs(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> runs;
    std::size_t n = 0;
    while (n < pixels.size()) {
        // Only the low four bits count, here and in the comparison below; higher bits would spill
        // into the run length.
        const std::uint8_t colour = pixels[n] & 15;
        std::size_t len = 1;
        while (n + len < pixels.size() && len < kMaxRun && (pixels[n + len] & 15) == colour) ++len;
        runs.push_back(static_cast<std::uint8_t>(len << 4 | colour));
        n += len;
    }
    return runs;
}

// Does not check the number of pixels: too few give a file that examine() reports as cut short.
std::vector<std::uint8_t> encode_picture(const std::vector<std::uint8_t>& pixels,
                                         const std::string& title) {
    const auto header = plain_header(title).to_bytes();
    std::vector<std::uint8_t> file(header.begin(), header.end());
    const auto runs = encode_runs(pixels);
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// Gathers the numbers first and then names one fault, the first that applies: header, size, data
// start, amount of data. The numbers stay filled in beside a fault, and fault_in_words() relies on
// that.
Layout examine(const std::vector<std::uint8_t>& file) {
    Layout l;
    l.file_size = file.size();
    using language::format;
    if (file.size() < kHeaderSize) {
        l.fault = format(_("header cut short: the file has %zu bytes, a header needs %zu"), file.size(), kHeaderSize);
        return l;
    }
    l.has_header = true;
    l.header = Header::from_bytes(file.data());
    const Header& h = l.header;
    // The sign is tested before the cast, which would turn a negative start into a huge one. A
    // start equal to the file's size is accepted with no data, and then fails as cut short if the
    // size is right.
    if (h.databas >= 0 && static_cast<std::size_t>(h.databas) <= file.size()) {
        l.data_start_in_file = true;
        l.data_bytes = file.size() - static_cast<std::size_t>(h.databas);
        // Adds up every byte to the end of the file, so run_pixels may exceed 64000;
        // fills_picture() asks only for enough.
        for (std::size_t k = static_cast<std::size_t>(h.databas); k < file.size(); ++k) {
            const int len = file[k] >> 4;
            l.run_pixels += len;
            // A run of length 0 is counted but is no fault by itself.
            if (len == 0) ++l.zero_runs;
        }
    }
    if (h.xlong != kWidth || h.ylong != kHeight) {
        l.fault = format(_("size is %ld x %ld, a picture is %d x %d"), static_cast<long>(h.xlong),
                         static_cast<long>(h.ylong), kWidth, kHeight);
    } else if (!l.data_start_in_file) {
        l.fault = format(_("data start %ld lies outside the file (%zu bytes)"), static_cast<long>(h.databas),
                         file.size());
    } else if (!l.fills_picture()) {
        l.fault = format(_("picture data cut short: the runs give %lld of %d pixels"),
                         static_cast<long long>(l.run_pixels), kPixels);
    }
    return l;
}

std::vector<std::uint8_t> expand_runs(const std::vector<std::uint8_t>& file) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kPixels);
    const Layout l = examine(file);
    // Also covers a file too short for a header, where the flag was never set; the result is then
    // empty.
    if (!l.data_start_in_file) return pixels;
    for (std::size_t k = static_cast<std::size_t>(l.header.databas);
         k < file.size() && pixels.size() < static_cast<std::size_t>(kPixels); ++k) {
        const int len = file[k] >> 4;
        // The limit is tested here too, since a run may reach past the last pixel: with 63990
        // pixels done, a run of 15 adds only 10. Runs that end early give fewer than 64000 pixels.
        for (int j = 0; j < len && pixels.size() < static_cast<std::size_t>(kPixels); ++j)
            pixels.push_back(file[k] & 15);
    }
    return pixels;
}

}  // namespace sdfformat
