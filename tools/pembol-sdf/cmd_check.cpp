// pembol-sdf check: judges picture files, and colouring pages' regions, gaps
// and region counts; with --show it draws what it found.
#include <cctype>
#include <ostream>

#include "commands.h"
#include "images/files.h"
#include "images/show_png.h"
#include "options.h"
#include "pagemaker/errors.h"
#include "pagemaker/regions.h"
#include "pagemaker/show.h"
#include "program_decoder.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string line;
    for (const auto& f : parts) line += (line.empty() ? "" : "; ") + f;
    return line;
}

}  // namespace

int run_check(const Command& command, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
    const Parsed p = parse(command, args);
    if (p.files.empty()) throw Usage{_("check needs at least one FILE")};
    if (!p.show.empty()) {
        if (p.files.size() != 1)
            throw Usage{language::format(_("check --show draws one page: give one FILE, not %zu"), p.files.size())};
        // A slip such as `check --show page.sdf` must not write over a picture.
        if (!names_png(p.show)) throw Usage{language::format(_("--show writes a PNG image: '%s' does not end in .png"), p.show.c_str())};
        // The report goes to standard output: the drawing cannot go there too.
        if (p.show == "-") throw Usage{_("--show - would mix the drawing with the report on standard output: name a .png file")};
        refuse_same_file(p.show, p.files);
    }
    int bad = 0;
    for (const auto& path : p.files) {
        try {
            Layout l;
            const auto bytes = read_picture(path, l);
            const PageReport r = analyse_page(decode_with_program(path, bytes, 1));
            if (!p.show.empty()) {
                // Written whatever the verdict: a failing page is the one to look at.
                OutputFile output(p.show);
                write_show_png(output, draw_show(r));
                output.commit();
            }
            std::vector<std::string> faults = r.faults;
            if (p.strict) faults.insert(faults.end(), r.warnings.begin(), r.warnings.end());
            if (!faults.empty()) throw file_error(path, joined(faults));
            out << shown_name(path) << ": ok";
            if (r.colouring_page)
                out << language::format(_(" (colouring page, %zu regions, the smallest %d pixels)"), r.regions.size(),
                                        static_cast<int>(r.regions[r.smallest].size));
            else
                out << _(" (coloured picture)");
            out << "\n";
            out.flush();
            // Advice first, as it fails nothing; then the warnings --strict fails.
            for (const auto& w : r.advice)
                err << language::format(_("warning: %s: %s"), shown_name(path).c_str(), w.c_str()) << "\n";
            for (const auto& w : r.warnings)
                err << language::format(_("warning: %s: %s"), shown_name(path).c_str(), w.c_str()) << "\n";
        } catch (const Error& e) {
            ++bad;
            out.flush();
            err << "pembol-sdf: " << one_line(e.what()) << "\n";
        }
    }
    return bad ? kExitFault : 0;
}

}  // namespace psdf
