// The pembol-sdf command line: parses the commands and their options, runs them,
// and turns every failure into one line on standard error.
#include "cli.h"

#include <cctype>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "convert.h"
#include "errors.h"
#include "files.h"
#include "png_io.h"
#include "program_decoder.h"
#include "regions.h"
#include "picture_format.h"
#include "sheet.h"

namespace psdf {

namespace {

const char* const kHelp =
    R"(pembol-sdf: makes, shows and checks the picture files of pembol.

Usage:
  pembol-sdf encode [--lineart] [--fit] [--title TEXT] IN.png OUT.sdf
  pembol-sdf decode [--x2] IN.sdf OUT.png
  pembol-sdf info IN.sdf
  pembol-sdf check FILE...
  pembol-sdf sheet [--columns N] OUT.png FILE...
  pembol-sdf --help | --version

encode  Turns a 320 x 200 PNG image into a picture file: the 102-byte header,
        then the run bytes right behind it, no run longer than 15 pixels.
        Each pixel takes the nearest of the 16 display colours; transparent
        parts count as white.
  --lineart    makes every pixel black or white instead: black when its
               brightness is below half (for scanned or exported line drawings)
  --fit        scales an image of any other size to fit 320 x 200 (same
               proportions, centred, white around it) instead of refusing it;
               a line even one image pixel thin stays unbroken when the image
               shrinks, so outlines stay closed, and lone flecks vanish; with
               --lineart, flecks of paper under 12 pixels (where lines meet at
               a sharp angle) turn black
  --title TEXT the description kept in the header (cut to its 20 bytes)
decode  Writes the picture as the program shows it, drawn by the program's own
        code, as a 16-colour PNG: 320 x 200, or 640 x 400 with --x2.
info    Shows the header fields, the length of the data, whether the data fill
        the picture, and for a colouring page its fillable regions.
check   Checks every FILE. A good one gets a line "FILE: ok" on standard
        output, a bad one a line naming the file and the fault on standard
        error; the exit code is 1 when any file is bad.
sheet   Draws every FILE as the program shows it (as decode does) into one
        contact sheet, a 16-colour PNG named first (its name must end in
        .png): the pictures in a grid, row by row in the order given, 8 pixels
        apart on light grey, each with its file name under it. A FILE that is
        not a well-formed picture is an error naming it.
  --columns N  pictures in a row, 1 to 64 (4 unless given)

A well-formed picture has a whole 102-byte header, a width of 320 and a height
of 200, a data start inside the file, and run bytes for at least 64000 pixels.

Colouring pages and their regions:
  A colouring page is a picture of black and white pixels only (other pictures
  are checked as files only). Its regions are what one click fills: areas of
  non-black pixels joined through their four neighbours.
  A region touching the picture's edge is as closed as any other: the program
  draws a black frame over the top, bottom and left edges, and the right edge
  is the screen's edge, so such a region (usually the background around the
  subject) fills on its own. check fails a colouring page that is one single
  region, "no closed region" (a blank page, or outlines that all leak, so that
  one click colours everything), and a page with a region under 12 picture
  pixels (too small to hit). info lists the regions that touch the edge: a
  shape whose outline leaks shows up there, merged with the background.

Every error is one line on standard error with exit code 1 (2 for a wrong
command line). An output file appears only when it is complete: it is written
to a temporary file beside it and then renamed, so an existing file is
replaced only by a whole new one, and a failed run leaves no file behind.
)";

const char* const kVersion = "pembol-sdf 1.0\n";

struct Usage {
    std::string message;
};

struct Parsed {
    std::vector<std::string> files;
    bool lineart = false, fit = false, x2 = false;
    std::string title;
    int columns = kSheetDefaultColumns;
};

// Options allowed for a command: "--lineart", "--fit", "--x2", "--title",
// "--columns".
Parsed parse(const std::string& command, const std::vector<std::string>& args,
             const std::vector<std::string>& allowed) {
    Parsed p;
    auto allows = [&](const std::string& o) {
        for (const auto& a : allowed)
            if (a == o) return true;
        return false;
    };
    bool options_end = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (options_end || a.size() < 2 || a[0] != '-') {
            p.files.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        std::string name = a, value;
        bool has_value = false;
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        if (!allows(name)) throw Usage{"unknown option '" + a + "' for " + command};
        if (name == "--title" || name == "--columns") {
            if (!has_value) {
                if (k + 1 >= args.size()) throw Usage{name + (name == "--title" ? " needs a text" : " needs a number")};
                value = args[++k];
            }
            if (name == "--title") {
                p.title = value;
            } else {
                const bool digits = !value.empty() && value.size() <= 2 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                p.columns = digits ? std::stoi(value) : 0;
                if (p.columns < 1 || p.columns > kSheetMaxColumns)
                    throw Usage{"--columns takes a number from 1 to " + std::to_string(kSheetMaxColumns) + ", not '" +
                                value + "'"};
            }
        } else if (has_value) {
            throw Usage{"option " + name + " takes no value"};
        } else if (name == "--lineart") {
            p.lineart = true;
        } else if (name == "--fit") {
            p.fit = true;
        } else if (name == "--x2") {
            p.x2 = true;
        }
    }
    return p;
}

void need_files(const std::string& command, const Parsed& p, std::size_t n, const char* what) {
    if (p.files.size() != n)
        throw Usage{command + " needs " + what + ", got " + std::to_string(p.files.size()) + " file name" +
                    (p.files.size() == 1 ? "" : "s")};
}

// Reads a picture file and insists that it is well-formed.
std::vector<std::uint8_t> read_picture(const std::string& path, Layout& layout) {
    auto bytes = read_file(path);
    layout = examine(bytes);
    if (!layout.well_formed()) throw file_error(path, layout.fault);
    return bytes;
}

int encode(const std::vector<std::string>& args) {
    const Parsed p = parse("encode", args, {"--lineart", "--fit", "--title"});
    need_files("encode", p, 2, "IN.png and OUT.sdf");
    const RgbaImage image = read_png(p.files[0]);
    ConvertOptions options;
    options.lineart = p.lineart;
    options.fit = p.fit;
    const auto pixels = to_picture(image, options, p.files[0]);
    const auto file = encode_picture(pixels, p.title);
    OutputFile output(p.files[1]);
    output.write(file);
    output.commit();
    return 0;
}

int decode(const std::vector<std::string>& args) {
    const Parsed p = parse("decode", args, {"--x2"});
    need_files("decode", p, 2, "IN.sdf and OUT.png");
    Layout layout;
    read_picture(p.files[0], layout);
    const int scale = p.x2 ? 2 : 1;
    const auto pixels = decode_with_program(p.files[0], scale);
    OutputFile output(p.files[1]);
    write_png(output, kWidth * scale, kHeight * scale, pixels);
    output.commit();
    return 0;
}

bool ends_in_png(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

int sheet(const std::vector<std::string>& args) {
    const Parsed p = parse("sheet", args, {"--columns"});
    if (p.files.size() < 2) throw Usage{"sheet needs OUT.png and at least one FILE"};
    // A forgotten OUT.png would otherwise turn the first picture into the sheet.
    if (!ends_in_png(p.files[0]))
        throw Usage{"sheet writes its OUT.png first, then the pictures: '" + p.files[0] + "' does not end in .png"};
    std::vector<SheetPicture> pictures;
    for (std::size_t k = 1; k < p.files.size(); ++k) {
        Layout layout;
        read_picture(p.files[k], layout);
        pictures.push_back({p.files[k], decode_with_program(p.files[k], 1)});
    }
    const SheetLayout layout = sheet_layout(static_cast<int>(pictures.size()), p.columns);
    const auto pixels = draw_sheet(layout, pictures);
    OutputFile output(p.files[0]);
    write_png(output, layout.width, layout.height, pixels);
    output.commit();
    return 0;
}

std::string quoted_field(const std::uint8_t* field, std::size_t size) {
    return "\"" + field_text(field, size) + "\"";
}

std::string describe_tag(std::int32_t tag) {
    char text[64];
    std::snprintf(text, sizeof text, "%ld (0x%08lx)", static_cast<long>(tag),
                  static_cast<unsigned long>(static_cast<std::uint32_t>(tag)));
    std::string s = text;
    std::string ascii;
    for (int k = 0; k < 4; ++k) {
        const char c = static_cast<char>(static_cast<std::uint32_t>(tag) >> (8 * k));
        if (c < 32 || c > 126) return s;
        ascii += c;
    }
    return s + " \"" + ascii + "\"";
}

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

std::string region_text(const Region& g) {
    return std::to_string(g.size) + " pixels at (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

void print_regions(const PageReport& r, std::ostream& out) {
    out << "colours:       ";
    bool first = true;
    for (int c = 0; c < 16; ++c) {
        if (!r.colour_count[c]) continue;
        out << (first ? "" : ", ") << c << " " << colour_name(c) << " " << r.colour_count[c];
        first = false;
    }
    out << "\n";
    if (!r.colouring_page) {
        out << "page:          a coloured picture (not only black and white), so its regions are not judged\n";
        return;
    }
    out << "page:          a colouring page (black and white only)\n";
    out << "regions:       " << r.regions.size() << " (areas one click fills: non-black pixels joined "
        << "through their four neighbours); " << r.closed_regions << " clear of the edge, "
        << r.edge_regions << " touching it\n";
    if (r.smallest >= 0) out << "smallest:      " << region_text(r.regions[r.smallest]) << "\n";
    if (r.edge_regions > 0) {
        out << "at the edge:   (closed on the screen by the frame and the screen's edge)\n";
        for (const Region& g : r.regions)
            if (g.touches_edge()) out << "  " << region_text(g) << ", touching " << g.edges() << "\n";
    }
    if (r.faults.empty()) {
        out << "verdict:       good for colouring\n";
    } else {
        for (const auto& f : r.faults) out << "fault:         " << f << "\n";
    }
}

int info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Parsed p = parse("info", args, {});
    need_files("info", p, 1, "one IN.sdf");
    const std::string& path = p.files[0];
    const auto bytes = read_file(path);
    const Layout l = examine(bytes);
    out << "file:          " << path << " (" << l.file_size << " bytes)\n";
    if (!l.has_header) throw file_error(path, l.fault);
    const Header& h = l.header;
    out << "kunye:         " << describe_tag(h.kunye) << "\n";
    out << "ureten:        " << quoted_field(h.ureten.data(), h.ureten.size()) << "\n";
    out << "kod:           " << int(h.kod) << "\n";
    out << "oran:          " << int(h.oran) << "\n";
    out << "xlong:         " << h.xlong << "\n";
    out << "ylong:         " << h.ylong << "\n";
    out << "renkbit:       " << int(h.renkbit) << "\n";
    out << "databas:       " << h.databas << (h.databas == static_cast<std::int32_t>(kHeaderSize) ? " (right behind the header)" : "") << "\n";
    out << "acikla:        " << quoted_field(h.acikla.data(), h.acikla.size()) << "\n";
    out << "anarenk:       " << describe_palette(h) << "\n";
    if (l.data_start_in_file) {
        out << "data:          " << l.data_bytes << " bytes, runs for " << l.run_pixels << " pixels";
        if (l.zero_runs) out << " (" << l.zero_runs << " runs of length 0)";
        out << "\n";
        out << "fills picture: " << (l.fills_picture() ? "yes" : "no") << " (" << kPixels << " pixels needed";
        if (l.run_pixels > kPixels) out << ", " << (l.run_pixels - kPixels) << " more are not shown";
        out << ")\n";
    } else {
        out << "data:          none (the data start lies outside the file)\n";
    }
    if (!l.well_formed()) {
        out.flush();
        err << "pembol-sdf: " << path << ": " << l.fault << "\n";
        return kExitFault;
    }
    print_regions(analyse_page(decode_with_program(path, 1)), out);
    return 0;
}

int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Parsed p = parse("check", args, {});
    if (p.files.empty()) throw Usage{"check needs at least one FILE"};
    int bad = 0;
    for (const auto& path : p.files) {
        try {
            Layout l;
            read_picture(path, l);
            const PageReport r = analyse_page(decode_with_program(path, 1));
            if (!r.faults.empty()) {
                std::string line;
                for (const auto& f : r.faults) line += (line.empty() ? "" : "; ") + f;
                throw file_error(path, line);
            }
            out << path << ": ok";
            if (r.colouring_page)
                out << " (colouring page, " << r.regions.size() << " regions, the smallest "
                    << r.regions[r.smallest].size << " pixels)";
            else
                out << " (coloured picture)";
            out << "\n";
        } catch (const Error& e) {
            ++bad;
            out.flush();
            err << "pembol-sdf: " << e.what() << "\n";
        }
    }
    return bad ? kExitFault : 0;
}

}  // namespace

int run(const std::vector<std::string>& all, std::ostream& out, std::ostream& err) {
    try {
        if (all.empty()) throw Usage{"no command given"};
        const std::string& command = all[0];
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (command == "--help" || command == "-h" || command == "help") {
            out << kHelp;
            return 0;
        }
        if (command == "--version") {
            out << kVersion;
            return 0;
        }
        for (const auto& a : args) {
            if (a == "--help" || a == "-h") {
                out << kHelp;
                return 0;
            }
            if (a == "--") break;
        }
        if (command == "encode") return encode(args);
        if (command == "decode") return decode(args);
        if (command == "info") return info(args, out, err);
        if (command == "check") return check(args, out, err);
        if (command == "sheet") return sheet(args);
        throw Usage{"unknown command '" + command + "'"};
    } catch (const Usage& u) {
        out.flush();
        err << "pembol-sdf: " << u.message << " (see pembol-sdf --help)\n";
        return kExitUsage;
    } catch (const Error& e) {
        out.flush();
        err << "pembol-sdf: " << e.what() << "\n";
        return kExitFault;
    } catch (const std::bad_alloc&) {
        out.flush();
        err << "pembol-sdf: out of memory\n";
        return kExitFault;
    }
}

}  // namespace psdf
