// Telling a file that is not a picture at all from a damaged picture.
#include "format/fault.h"

namespace sdfformat {

namespace {
// Decides whether a header's size is worth quoting in the message.
bool plausible(std::int32_t size) { return size > 0 && size <= 100000; }
}  // namespace

// Judges by the first 512 bytes at most. Bytes from 128 up pass without a check that they form
// valid UTF-8, and an empty file counts as text.
bool looks_like_text(const std::vector<std::uint8_t>& bytes) {
    const std::size_t n = bytes.size() < 512 ? bytes.size() : 512;
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint8_t b = bytes[k];
        // Printable ASCII, tabs and line ends, and the bytes of UTF-8.
        if (b < 32 && b != '\t' && b != '\n' && b != '\r') return false;
        if (b == 127) return false;
    }
    return true;
}

// True says nothing about the picture data themselves: these are the conditions under which
// fault_in_words reports a damaged picture.
bool picture_header(const Layout& l) {
    return l.has_header && l.header.xlong == kWidth && l.header.ylong == kHeight && l.data_start_in_file;
}

// The tests run in order, each relying on the one before: the size is read only once there is a
// header, the data start only once the size is right.
std::string fault_in_words(const std::vector<std::uint8_t>& bytes, const Layout& l, const std::string& image_kind) {
    if (l.well_formed()) return "";
    std::string why;
    if (!l.has_header) {
        why = "it has " + std::to_string(bytes.size()) + " byte" + (bytes.size() == 1 ? "" : "s") +
              ", too few for a picture's " + std::to_string(kHeaderSize) + "-byte header";
    } else if (l.header.xlong != kWidth || l.header.ylong != kHeight) {
        // Four printable characters read as a size come to over 500 million, a number that would
        // tell the user nothing, so only sizes from 1 to 100000 are quoted.
        if (plausible(l.header.xlong) && plausible(l.header.ylong))
            why = "its header gives a size of " + std::to_string(l.header.xlong) + " x " +
                  std::to_string(l.header.ylong) + ", a picture is 320 x 200";
        else
            why = "its header does not give the size of a picture, 320 x 200";
    } else if (!l.data_start_in_file) {
        why = "its header puts the picture data at byte " + std::to_string(l.header.databas) +
              (l.header.databas < 0 ? ", before the start of the file"
                                    : ", past the end of the file (" + std::to_string(bytes.size()) + " bytes)");
    } else {
        // Returned as it stands, without the "not a picture file" opening.
        return l.fault;  // a picture file whose data are damaged
    }
    // Must come before the hints below, since looks_like_text holds for no bytes at all.
    if (bytes.empty()) return "not a picture file: it is empty";
    // A known image kind wins over the guess at text, so at most one hint is added.
    std::string line = "not a picture file: " + why;
    if (!image_kind.empty())
        line += " (it is " + image_kind + ": pembol-sdf encode makes a picture of it)";
    else if (looks_like_text(bytes))
        line += " (it looks like text)";
    return line;
}

}  // namespace sdfformat
