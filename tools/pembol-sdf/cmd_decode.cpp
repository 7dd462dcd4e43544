// pembol-sdf decode: a picture file into a PNG, drawn by the program's own
// code.
#include "commands.h"
#include "images/files.h"
#include "images/png_io.h"
#include "options.h"
#include "program_decoder.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

int run_decode(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
               std::ostream& /*err*/) {
    const Parsed p = parse(command, args);
    need_files("decode", p, 2, N_("IN.sdf and OUT.png"));
    refuse_same_file(p.files[1], {p.files[0]});
    OutputFile output(p.files[1], p.force);
    Layout layout;
    const auto bytes = read_picture(p.files[0], layout);
    const int scale = p.x2 ? 2 : 1;
    const auto pixels = decode_with_program(p.files[0], bytes, scale);
    write_png(output, kWidth * scale, kHeight * scale, pixels);
    output.commit();
    return 0;
}

}  // namespace psdf
