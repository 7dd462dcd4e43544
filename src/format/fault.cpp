// Telling a file that is not a picture at all from a damaged picture.
#include "format/fault.h"

#include "language/words.h"

namespace sdfformat {

namespace {
// The bounds for repeating a header's number in the message: 1 and 100000 pass; 0, negative
// numbers and 100001 do not.
bool plausible(std::int32_t size) { return size > 0 && size <= 100000; }
}  // namespace

// Judges by the first 512 bytes at most. Empty input gives true, so fault_in_words() deals with an
// empty file before it asks.
bool looks_like_text(const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = bytes.size() < 512 ? bytes.size() : 512;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t b = bytes[k];
        // Printable ASCII, tabs and line ends, and the bytes of UTF-8.
        if (b < 32 && b != '\t' && b != '\n' && b != '\r') return false;
        // 127 is DEL, the one ASCII control character above 31. Bytes from 128 up pass without a
        // check that they form valid UTF-8.
        if (b == 127) return false;
    }
    return true;
}

// A data start right at the end of the file counts as inside it, as examine() sets the flag.
bool picture_header(const Layout& l) {
    return l.has_header && l.header.xlong == kWidth && l.header.ylong == kHeight && l.data_start_in_file;
}

std::string fault_in_words(const std::vector<std::uint8_t>& bytes, const Layout& l, const std::string& image_kind) {
    if (l.well_formed()) return "";
    std::string why;
    using language::format;
    // The tests run in this order because each relies on the one before: without a header its
    // fields are still the zeros of a fresh Layout.
    if (!l.has_header) {
        why = format(language::translate_plural("it has %zu byte, too few for a picture's %d-byte header",
                                                "it has %zu bytes, too few for a picture's %d-byte header",
                                                bytes.size()),
                     bytes.size(), static_cast<int>(kHeaderSize));
    } else if (l.header.xlong != kWidth || l.header.ylong != kHeight) {
        if (plausible(l.header.xlong) && plausible(l.header.ylong))
            why = format(_("its header gives a size of %d x %d, a picture is 320 x 200"),
                         static_cast<int>(l.header.xlong), static_cast<int>(l.header.ylong));
        else
            why = _("its header does not give the size of a picture, 320 x 200");
    } else if (!l.data_start_in_file) {
        why = l.header.databas < 0
                  ? format(_("its header puts the picture data at byte %d, before the start of the file"),
                           static_cast<int>(l.header.databas))
                  : format(_("its header puts the picture data at byte %d, past the end of the file (%zu bytes)"),
                           static_cast<int>(l.header.databas), bytes.size());
    } else {
        // Reached only when the header passes all three tests, so examine() found too few pixels
        // in the runs.
        return l.fault;  // a picture file whose data are damaged
    }
    // Replaces the reason built above, which would speak of 0 bytes.
    if (bytes.empty()) return _("not a picture file: it is empty");
    // TRANSLATORS: %s is one of the reasons above ("it has 3 bytes, ...").
    std::string line = format(_("not a picture file: %s"), why.c_str());
    // A kind the caller knows goes before the guess at text.
    if (!image_kind.empty())
        line += format(_(" (it is %s: pembol-sdf encode makes a picture of it)"), image_kind.c_str());
    else if (looks_like_text(bytes))
        line += _(" (it looks like text)");
    return line;
}

}  // namespace sdfformat
