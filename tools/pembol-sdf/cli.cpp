// The pembol-sdf command line: picks the command from the table of commands
// (command_table.cpp), runs it, and turns every failure into one line on
// standard error. Each command lives in its own cmd_*.cpp file, the options
// are parsed in options.cpp, --help is made in help.cpp; what the commands
// share is here.
#include "cli.h"

#include <cctype>
#include <new>
#include <ostream>

#include "commands.h"
#include "images/file_fault.h"
#include "images/files.h"
#include "options.h"
#include "pagemaker/errors.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

bool names_ending(const std::string& path, const std::string& ending) {
    if (path.size() < ending.size()) return false;
    std::string end = path.substr(path.size() - ending.size());
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ending;
}

bool names_png(const std::string& path) {
    if (path == "-") return true;  // standard output, which cannot be a picture file
    return names_ending(path, ".png");
}

std::vector<std::uint8_t> read_picture(const std::string& path, Layout& layout) {
    auto bytes = read_file(path);
    layout = examine(bytes);
    if (!layout.well_formed()) throw file_error(path, file_fault(bytes, layout));
    return bytes;
}

int run(const std::vector<std::string>& all, std::ostream& out, std::ostream& err) {
    try {
        if (all.empty()) throw Usage{"no command given"};
        const std::string& command = all[0];
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (command == "--help" || command == "-h" || command == "help") {
            out << help_text();
            return 0;
        }
        if (command == "--version") {
            out << kVersion;
            return 0;
        }
        for (const auto& a : args) {
            if (a == "--help" || a == "-h") {
                out << help_text();
                return 0;
            }
            if (a == "--") break;
        }
        if (const Command* c = find_command(command)) return c->run(*c, args, out, err);
        throw Usage{"unknown command '" + command + "'"};
    } catch (const Usage& u) {
        out.flush();
        err << "pembol-sdf: " << one_line(u.message) << " (see pembol-sdf --help)\n";
        return kExitUsage;
    } catch (const Error& e) {
        out.flush();
        err << "pembol-sdf: " << one_line(e.what()) << "\n";
        return kExitFault;
    } catch (const std::bad_alloc&) {
        out.flush();
        err << "pembol-sdf: out of memory\n";
        return kExitFault;
    }
}

}  // namespace psdf
