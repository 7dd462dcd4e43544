// The tool's descriptions of itself agree with its table of commands: every
// command and every option it takes appears in --help and in the man page, in
// the command's synopsis and described below it, and each command takes
// exactly the options of its table entry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "pembol-sdf/command_table.h"
#include "tool_run.h"

namespace {

using Options = std::map<std::string, std::set<std::string>>;  // command: its options

std::set<std::string> options_in(const std::string& text) {
    std::set<std::string> found;
    static const std::regex option("--[a-z0-9][a-z0-9-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// --help's usage lines: "  pembol-sdf COMMAND ...", continued on indented
// lines, up to the blank line after them.
Options help_synopsis(const std::string& help) {
    Options out;
    std::istringstream in(help.substr(help.find("Usage:")));
    std::string line, command;
    std::getline(in, line);
    while (std::getline(in, line) && !line.empty()) {
        static const std::regex start("^  pembol-sdf ([a-z]+)(.*)$");
        std::smatch m;
        if (std::regex_match(line, m, start)) command = m[1];
        else if (line.rfind("  pembol-sdf ", 0) == 0) command.clear();  // --help | --version
        if (command.empty()) continue;
        for (const auto& o : options_in(line)) out[command].insert(o);
        out[command];
    }
    return out;
}

// The man page's hyphens ("\-") as plain ones.
std::string plain_hyphens(const std::string& man) {
    std::string out;
    out.reserve(man.size());
    for (std::size_t i = 0; i < man.size(); ++i) {
        if (man[i] == '\\' && i + 1 < man.size() && man[i + 1] == '-') ++i;
        out += man[i];
    }
    return out;
}

// The man page's synopsis: from ".B pembol\-sdf COMMAND" to the next ".br".
Options man_synopsis(const std::string& man) {
    Options out;
    std::istringstream in(man.substr(man.find(".SH SYNOPSIS"), man.find(".SH DESCRIPTION") - man.find(".SH SYNOPSIS")));
    std::string line, command;
    while (std::getline(in, line)) {
        line = plain_hyphens(line);
        static const std::regex start("^\\.B pembol-sdf ([a-z]+)$");
        std::smatch m;
        if (std::regex_match(line, m, start)) {
            command = m[1];
            out[command];
            continue;
        }
        if (line == ".br") command.clear();
        if (!command.empty())
            for (const auto& o : options_in(line)) out[command].insert(o);
    }
    return out;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The table's commands and options, as the descriptions are compared with.
Options table_options() {
    Options out;
    for (const psdf::Command& c : psdf::commands()) {
        auto& options = out[std::string(c.name)];
        for (const auto o : c.options) options.insert(std::string(o));
    }
    return out;
}

TEST(Docs, EachCommandsUsageNamesTheOptionsItTakes) {
    const Options table = table_options();
    for (const psdf::Command& c : psdf::commands()) {
        SCOPED_TRACE(std::string(c.name));
        const auto& options = table.at(std::string(c.name));
        EXPECT_EQ(options, options_in(std::string(c.usage)));
        EXPECT_EQ(options.size(), c.options.size()) << "an option listed twice";
        EXPECT_EQ(&c, psdf::find_command(c.name));
    }
}

TEST(Docs, HelpAndManPageNameTheTablesOptionsForEachCommand) {
    const auto help = fixtures::tool({"--help"});
    ASSERT_EQ(0, help.code);
    const std::string man = read_text(PEMBOL_MAN_PAGE);
    ASSERT_FALSE(man.empty()) << PEMBOL_MAN_PAGE;

    const Options table = table_options();
    EXPECT_EQ(table, help_synopsis(help.out)) << "the synopsis of --help";
    EXPECT_EQ(table, man_synopsis(man)) << "the man page's synopsis";
    // Each option is described below the synopsis: in --help on a line of
    // its own, in the man page after the synopsis.
    const std::string described = plain_hyphens(man.substr(man.find(".SH DESCRIPTION")));
    const std::string help_body = help.out.substr(help.out.find("\n\n"));
    for (const auto& [c, options] : table) {
        EXPECT_NE(std::string::npos, help_body.find(std::string("\n").append(c).append(" "))) << c << " described in --help";
        EXPECT_NE(std::string::npos, described.find(std::string(".B ").append(c).append("\n"))) << c << " described in the man page";
        for (const auto& o : options) {
            EXPECT_TRUE(std::regex_search(help_body, std::regex("\n +" + o + "[ =\n]"))) << o << " of " << c << " in --help";
            EXPECT_NE(std::string::npos, described.find(o)) << o << " of " << c << " in the man page";
        }
    }
}

// Each command takes the options of its table entry and refuses every other
// command's.
TEST(Docs, EachCommandTakesItsOptionsAndNoOther) {
    const Options table = table_options();
    std::set<std::string> every;
    for (const auto& [_, options] : table) every.insert(options.begin(), options.end());
    for (const auto& [c, options] : table)
        for (const auto& o : every) {
            SCOPED_TRACE(c + " " + o);
            const auto r = fixtures::tool({c, o});
            EXPECT_EQ(options.count(o) == 0, r.err.find("unknown option '" + o + "' for " + c) != std::string::npos)
                << r.err;
        }
}

}  // namespace
