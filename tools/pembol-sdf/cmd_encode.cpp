// pembol-sdf encode: a PNG image into a picture file.
#include "commands.h"
#include "convert.h"
#include "files.h"
#include "options.h"
#include "png_io.h"

namespace psdf {

int run_encode(const std::vector<std::string>& args) {
    const Parsed p = parse("encode", args, {"--lineart", "--fit", "--title"});
    need_files("encode", p, 2, "IN.png and OUT.sdf");
    const RgbaImage image = read_png(p.files[0]);
    ConvertOptions options;
    options.lineart = p.lineart;
    options.fit = p.fit;
    const auto pixels = to_picture(image, options, p.files[0]);
    const auto file = encode_picture(pixels, p.title);
    OutputFile output(p.files[1]);
    output.write(file);
    output.commit();
    return 0;
}

}  // namespace psdf
