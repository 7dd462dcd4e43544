// Parsing the options of pembol-sdf's commands.
#include "options.h"

#include "pagemaker/convert.h"

namespace psdf {

// Goes through the arguments once, from left to right, and throws at the first wrong one. An
// option given twice keeps its last value, and one not given leaves the default in Parsed. File
// names are only collected here; need_files checks how many there are.
Parsed parse(const Command& command, const std::vector<std::string>& args) {
    Parsed p;
    auto allows = [&](const std::string& o) {
        for (const auto& a : command.options)
            if (a == o) return true;
        return false;
    };
    bool options_end = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // A lone "-" is shorter than 2 characters and so counts as a file name, as does an empty
        // argument.
        if (options_end || a.size() < 2 || a[0] != '-') {
            p.files.push_back(a);
            continue;
        }
        if (a == "--") {
            // Only the first "--" is dropped; a later one is taken as a file name by the test
            // above.
            options_end = true;
            continue;
        }
        std::string name = a, value;
        bool has_value = false;
        // Splits at the first '=', so "--title=a=b" gives the value "a=b".
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        // Tested before a value is taken, so an option of another command is refused by its name,
        // whatever follows it.
        if (!allows(name)) throw Usage{"unknown option '" + a + "' for " + std::string(command.name)};
        if (name == "--show") {
            if (!has_value) {
                if (k + 1 >= args.size()) throw Usage{"--show needs a file name (OUT.png)"};
                // The next argument is taken whatever it looks like: "--show --strict" names a
                // file "--strict".
                value = args[++k];
            }
            // Catches "--show=" too: an empty p.show would look as if the option had not been
            // given.
            if (value.empty()) throw Usage{"--show needs a file name (OUT.png)"};
            p.show = value;
        } else if (name == "--paper") {
            if (!has_value) {
                if (k + 1 >= args.size()) throw Usage{"--paper needs a paper size (a4 or letter)"};
                value = args[++k];
            }
            // Kept as given; the size's name is not checked here.
            p.paper = value;
        } else if (name == "--title" || name == "--columns" || name == "--threshold" || name == "--margin") {
            if (!has_value) {
                if (k + 1 >= args.size()) throw Usage{name + (name == "--title" ? " needs a text" : " needs a number")};
                value = args[++k];
            }
            if (name == "--title") {
                p.title = value;
            } else if (name == "--threshold") {
                // At most three digits, so std::stoi can neither throw nor overflow: "300" reaches
                // the range test, "0128" is refused for its length. Anything else becomes -1,
                // which the range test refuses, so a bad value never passes for "not given".
                const bool digits = !value.empty() && value.size() <= 3 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                p.threshold = digits ? std::stoi(value) : -1;
                if (p.threshold < 0 || p.threshold > 255)
                    throw Usage{"--threshold takes a brightness from 0 to 255, not '" + value + "'"};
            } else if (name == "--margin") {
                const bool digits = !value.empty() && value.size() <= 2 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                p.margin = digits ? std::stoi(value) : -1;
                if (p.margin < 0 || p.margin > kMostMargin)
                    throw Usage{"--margin takes a number of picture pixels from 0 to " + std::to_string(kMostMargin) +
                                ", not '" + value + "'"};
            } else {
                const bool digits = !value.empty() && value.size() <= 2 &&
                                    value.find_first_not_of("0123456789") == std::string::npos;
                // Here 0 stands for a bad value, as the smallest number allowed is 1.
                p.columns = digits ? std::stoi(value) : 0;
                if (p.columns < 1 || p.columns > kContactSheetMaxColumns)
                    throw Usage{"--columns takes a number from 1 to " + std::to_string(kContactSheetMaxColumns) + ", not '" +
                                value + "'"};
            }
        } else if (has_value) {
            // The options below are plain switches, so "--fit=1" ends here.
            throw Usage{"option " + name + " takes no value"};
        } else if (name == "--lineart") {
            p.lineart = true;
        } else if (name == "--fit") {
            p.fit = true;
        } else if (name == "--x2") {
            p.x2 = true;
        } else if (name == "--photo") {
            p.photo = true;
        } else if (name == "--no-frame") {
            p.no_frame = true;
        } else if (name == "--force") {
            p.force = true;
        } else if (name == "--strict") {
            p.strict = true;
        }
    }
    return p;
}

// A lone "-" counts as a file name here too, since parse puts it among the files.
void need_files(const std::string& command, const Parsed& p, std::size_t n, const char* what) {
    if (p.files.size() != n)
        throw Usage{command + " needs " + what + ", got " + std::to_string(p.files.size()) + " file name" +
                    (p.files.size() == 1 ? "" : "s")};
}

}  // namespace psdf
