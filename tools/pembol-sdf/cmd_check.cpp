// pembol-sdf check: judges picture files, and colouring pages' regions.
#include <ostream>

#include "commands.h"
#include "errors.h"
#include "options.h"
#include "program_decoder.h"
#include "regions.h"

namespace psdf {

int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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

}  // namespace psdf
