// What the command files of pembol-sdf share: the command functions the
// dispatcher in cli.cpp calls, the help text, and reading a picture file that
// must be well-formed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli.h"
#include "pagemaker/picture_format.h"

namespace psdf {

// The text of --help and of --version.
extern const char* const kHelp;
extern const char* const kVersion;

// Each command gets the arguments after its name and returns the exit code;
// it throws Usage for a wrong command line and Error for a bad file.
int run_encode(const std::vector<std::string>& args, std::ostream& err);
int run_decode(const std::vector<std::string>& args);
int run_info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run_sheet(const std::vector<std::string>& args);
int run_book(const std::vector<std::string>& args);

// Whether an output name ends in ".png" (in any case) or is "-" (standard
// output): the outputs that hold images must, so that a slip cannot
// overwrite a picture file. names_ending asks the same of another ending (in
// lower case: ".pdf"), standard output not included.
bool names_png(const std::string& path);
bool names_ending(const std::string& path, const std::string& ending);

// Reads a picture file and insists that it is well-formed; throws Error
// naming the file otherwise.
std::vector<std::uint8_t> read_picture(const std::string& path, Layout& layout);

}  // namespace psdf
