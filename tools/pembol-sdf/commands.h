// What the command files of pembol-sdf share: the command functions of the
// table of commands, and reading a picture file that must be well-formed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli.h"
#include "command_table.h"
#include "format/palette.h"
#include "format/picture.h"

namespace psdf {

// The commands of the table (command_table.h), each in its cmd_*.cpp file.
int run_encode(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_decode(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_info(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_check(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_sheet(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_book(const Command& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether an output name ends in ".png" (in any case) or is "-" (standard
// output): the outputs that hold images must, so that a slip cannot
// overwrite a picture file. names_ending asks the same of another ending (in
// lower case: ".pdf"), standard output not included.
bool names_png(const std::string& path);
bool names_ending(const std::string& path, const std::string& ending);

// Reads a picture file and insists that it is well-formed; throws Error
// naming the file otherwise.
std::vector<std::uint8_t> read_picture(const std::string& path, sdfformat::Layout& layout);

}  // namespace psdf
