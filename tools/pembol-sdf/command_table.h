// The commands of pembol-sdf, in one table: each command's name, its usage
// (the synopsis of --help), the options it takes, its part of --help and the
// function that runs it. The dispatcher, --help and the tests of the help
// and the man page all read this table.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace psdf {

struct Command;

// Runs `command` on the arguments after its name and returns the exit code;
// throws Usage for a wrong command line and Error for a bad file. Reports go
// to `out`, warnings to `err`.
using CommandHandler = int (*)(const Command& command, const std::vector<std::string>& args, std::ostream& out,
                               std::ostream& err);

struct Command {
    std::string_view name;
    // What follows "pembol-sdf NAME" in the synopsis; a '\n' starts a line
    // that --help indents under the first.
    std::string_view usage;
    // Every option the command takes ("--force"); its usage names each.
    std::vector<std::string_view> options;
    // The command's part of --help: what it does, then its options, each on
    // a line of its own. "--force" is described once, under Outputs.
    std::string_view help;
    CommandHandler run;
};

// Every command, in the order --help lists them.
const std::vector<Command>& commands();

// The command called `name`, or nullptr.
const Command* find_command(std::string_view name);

// The text of --help, made from the table, and of --version.
std::string help_text();
extern const char* const kVersion;

}  // namespace psdf
