// The tool's two descriptions of itself agree: every option of every command
// appears in both --help and the man page, in the command's synopsis and
// described below it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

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

// The man page's synopsis: from ".B pembol\-sdf COMMAND" to the next ".br".
Options man_synopsis(const std::string& man) {
    Options out;
    std::istringstream in(man.substr(man.find(".SH SYNOPSIS"), man.find(".SH DESCRIPTION") - man.find(".SH SYNOPSIS")));
    std::string line, command;
    while (std::getline(in, line)) {
        for (std::size_t p; (p = line.find("\\-")) != std::string::npos;) line.replace(p, 2, "-");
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

TEST(Docs, HelpAndManPageNameTheSameOptionsForEachCommand) {
    const auto help = fixtures::tool({"--help"});
    ASSERT_EQ(0, help.code);
    std::string man = read_text(PEMBOL_MAN_PAGE);
    ASSERT_FALSE(man.empty()) << PEMBOL_MAN_PAGE;

    const Options from_help = help_synopsis(help.out), from_man = man_synopsis(man);
    const std::set<std::string> commands = {"encode", "decode", "info", "check", "sheet", "book"};
    std::set<std::string> named;
    for (const auto& [c, _] : from_help) named.insert(c);
    EXPECT_EQ(commands, named) << "commands in --help";
    for (const auto& c : commands) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(from_man.count(c)) << "no synopsis in the man page";
        EXPECT_EQ(from_help.at(c), from_man.at(c));
    }
    // Each option is described below the synopsis: in --help on a line of
    // its own, in the man page after the synopsis.
    std::string described = man.substr(man.find(".SH DESCRIPTION"));
    for (std::size_t p; (p = described.find("\\-")) != std::string::npos;) described.replace(p, 2, "-");
    const std::string help_body = help.out.substr(help.out.find("\n\n"));
    for (const auto& [c, options] : from_help)
        for (const auto& o : options) {
            EXPECT_TRUE(std::regex_search(help_body, std::regex("\n +" + o + "[ =\n]"))) << o << " of " << c << " in --help";
            EXPECT_NE(std::string::npos, described.find(o)) << o << " of " << c << " in the man page";
        }
    // The options each command accepts are the ones its synopsis names.
    const std::map<std::string, std::vector<std::string>> takes = {
        {"encode", {"--lineart", "--threshold", "--photo", "--fit", "--margin", "--no-frame", "--title", "--force"}},
        {"decode", {"--x2", "--force"}},
        {"check", {"--strict", "--show"}},
        {"sheet", {"--columns", "--force"}},
        {"book", {"--paper", "--level", "--title", "--force"}},
    };
    for (const auto& [c, options] : takes) {
        SCOPED_TRACE(c);
        EXPECT_EQ(std::set<std::string>(options.begin(), options.end()), from_help.at(c));
        for (const auto& o : options) {
            const auto r = fixtures::tool({c, o});
            EXPECT_EQ(std::string::npos, r.err.find("unknown option")) << o << ": " << r.err;
        }
    }
}

}  // namespace
