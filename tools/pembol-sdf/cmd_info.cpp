// pembol-sdf info: the header fields, the data, and a colouring page's
// regions.
#include <cstdio>
#include <ostream>

#include "commands.h"
#include "images/file_fault.h"
#include "images/files.h"
#include "options.h"
#include "pagemaker/errors.h"
#include "pagemaker/regions.h"
#include "program_decoder.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// The quotes mark both ends of the text, so an empty one still shows as "".
std::string quoted_field(const std::uint8_t* field, std::size_t size) {
    // Appended in place: `"\"" + text` makes GCC 12 in a Release build warn of
    // an overlapping copy that cannot happen (-Wrestrict in std::string's
    // inlined operator+, GCC bug 105329).
    std::string quoted = "\"";
    quoted += field_text(field, size);
    quoted += '"';
    return quoted;
}

// Gives the tag in decimal and hex, and adds its four bytes as text, lowest byte first, when all
// are printable ASCII. 0x44434241 becomes 1145258561 (0x44434241) "ABCD"; a tag with a zero byte
// in it keeps the numbers alone.
std::string describe_tag(std::int32_t tag) {
    char text[64];
    // The cast to 32 bits unsigned comes before the widening, so that -1 prints as 0xffffffff even
    // where long has 64 bits.
    std::snprintf(text, sizeof text, "%ld (0x%08lx)", static_cast<long>(tag),
                  static_cast<unsigned long>(static_cast<std::uint32_t>(tag)));
    std::string s = text;
    std::string ascii;
    for (int k = 0; k < 4; ++k) {
        const char c = static_cast<char>(static_cast<std::uint32_t>(tag) >> (8 * k));
        // A byte above 127 fails here whether char is signed (it is negative, so below 32) or
        // unsigned (it is above 126).
        if (c < 32 || c > 126) return s;
        ascii += c;
    }
    return s + " \"" + ascii + "\"";
}

// Compares the 16 stored colours, three bytes each, with the display palette: colour 5 is read
// from bytes 15 to 17. One differing colour clears ours and one non-zero byte clears zero, so a
// partly matching table is reported as other colours.
std::string describe_palette(const Header& h) {
    bool ours = true, zero = true;
    for (int c = 0; c < 16; ++c) {
        const Rgb rgb{h.anarenk[3 * c], h.anarenk[3 * c + 1], h.anarenk[3 * c + 2]};
        if (!(rgb == kPalette[c])) ours = false;
        if (rgb.r || rgb.g || rgb.b) zero = false;
    }
    if (ours) return "the 16 display colours (the program uses these in any case)";
    if (zero) return "all zero (the program uses the 16 display colours)";
    return "other colours (not used: the program uses the 16 display colours)";
}

// Every line of info starts with its label in a column of the same width.
std::string label(const std::string& name) {
    std::string l = name + ":";
    // Pads but never cuts: "colour table (anarenk):" has 23 characters and gets two spaces. A
    // label of 25 or more would run straight into its value.
    if (l.size() < 25) l.resize(25, ' ');
    return l;
}

// A header field: what it is, then its name in the file.
std::string field(const char* what, const char* stored) { return label(std::string(what) + " (" + stored + ")"); }

std::string region_text(const Region& g) {
    return std::to_string(g.size) + " pixels at (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

// Prints the colours for every picture, but the regions, leaks and verdict only for a black and
// white page. The verdict rests on the faults alone: a page with warnings is still good for
// colouring, and neither changes the exit code of info.
void print_regions(const PageReport& r, std::ostream& out) {
    out << label("colours");
    bool first = true;
    for (int c = 0; c < 16; ++c) {
        if (!r.colour_count[c]) continue;
        out << (first ? "" : ", ") << c << " " << colour_name(c) << " " << r.colour_count[c];
        first = false;
    }
    out << "\n";
    if (!r.colouring_page) {
        out << label("page") << "a coloured picture (not only black and white), so its regions are not judged\n";
        return;
    }
    out << label("page") << "a colouring page (black and white only)\n";
    out << label("regions") << r.regions.size() << " (areas one click fills: non-black pixels joined "
        << "through their four neighbours); " << r.closed_regions << " clear of the edge, "
        << r.edge_regions << " touching it\n";
    // A negative index means there is no smallest region, as on a page without any, and must not
    // be used to index the list.
    if (r.smallest >= 0) out << label("smallest") << region_text(r.regions[r.smallest]) << "\n";
    if (r.edge_regions > 0) {
        out << label("at the edge") << "(closed on the screen by the frame and the screen's edge)\n";
        for (const Region& g : r.regions)
            if (g.touches_edge()) out << "  " << region_text(g) << ", touching " << g.edges() << "\n";
    }
    out << label("leaks");
    if (r.leaks.empty())
        out << "none (gaps and passages up to " << 2 * kClosingRadius << " pixels wide were looked for)\n";
    else
        out << r.leaks.size() << " (gaps or passages up to " << 2 * kClosingRadius
            << " pixels wide that a fill leaks through, listed below)\n";
    for (const auto& w : r.advice) out << label("warning") << w << "\n";
    for (const auto& w : r.warnings) out << label("warning") << w << "\n";
    if (r.faults.empty()) {
        out << label("verdict") << "good for colouring\n";
    } else {
        for (const auto& f : r.faults) out << label("fault") << f << "\n";
    }
}

}  // namespace

// Uses read_file and examine where other commands call read_picture, because that throws on any
// malformed file and info should still show what the header says. A header that is no picture's
// ends after the file line; a picture header with a fault gets its fields and data lines, then the
// fault; only a file without fault is decoded and has its regions judged.
int run_info(const Command& command, const std::vector<std::string>& args, std::ostream& out,
             std::ostream& err) {
    const Parsed p = parse(command, args);
    need_files("info", p, 1, N_("one IN.sdf"));
    const std::string& path = p.files[0];
    const auto bytes = read_file(path);
    const Layout l = examine(bytes);
    out << label("file") << shown_name(path) << " (" << l.file_size << " bytes)\n";
    const std::string fault = file_fault(bytes, l);
    // The fields of a header that is no picture's are nonsense: not shown.
    if (!picture_header(l)) throw file_error(path, fault);
    const Header& h = l.header;
    out << field("tag", "kunye") << describe_tag(h.kunye) << "\n";
    out << field("producer", "ureten") << quoted_field(h.ureten.data(), h.ureten.size()) << "\n";
    // The int() makes the stream print a number; a byte-sized field would come out as a character.
    out << field("code", "kod") << int(h.kod) << "\n";
    out << field("ratio", "oran") << int(h.oran) << "\n";
    out << field("width", "xlong") << h.xlong << "\n";
    out << field("height", "ylong") << h.ylong << "\n";
    out << field("colour bits", "renkbit") << int(h.renkbit) << "\n";
    out << field("data start", "databas") << h.databas
        << (h.databas == static_cast<std::int32_t>(kHeaderSize) ? " (right behind the header)" : "") << "\n";
    out << field("description", "acikla") << quoted_field(h.acikla.data(), h.acikla.size()) << "\n";
    out << field("colour table", "anarenk") << describe_palette(h) << "\n";
    out << label("data") << l.data_bytes << " bytes, runs for " << l.run_pixels << " pixels";
    if (l.zero_runs) out << " (" << l.zero_runs << " runs of length 0)";
    out << "\n";
    out << label("fills picture") << (l.fills_picture() ? "yes" : "no") << " (" << kPixels << " pixels needed";
    // The test also keeps the subtraction from going below zero. With 64000 pixels needed, runs
    // for 64010 add "10 more are not shown".
    if (l.run_pixels > kPixels) out << ", " << (l.run_pixels - kPixels) << " more are not shown";
    out << ")\n";
    if (!fault.empty()) {
        // Flushed so that the report comes before the fault when both streams end in the same
        // place.
        out.flush();
        err << "pembol-sdf: " << shown_name(path) << ": " << fault << "\n";
        return kExitFault;
    }
    print_regions(analyse_page(decode_with_program(path, bytes, 1)), out);
    return 0;
}

}  // namespace psdf
