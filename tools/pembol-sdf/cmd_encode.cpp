// pembol-sdf encode: a PNG or JPEG image into a picture file.
#include <ostream>

#include "commands.h"
#include "images/files.h"
#include "images/image_input.h"
#include "options.h"
#include "pagemaker/convert.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

// Rejects options that do not belong together before the image is read, then reads, converts and
// encodes it, and commits the output last. A refused option or a failed conversion therefore
// leaves by exception without reaching commit.
int run_encode(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
               std::ostream& err) {
    const Parsed p = parse(command, args);
    need_files("encode", p, 2, "IN.png or IN.jpg, and OUT.sdf");
    // A negative threshold means none was given, since 0 is a valid value. This test comes before
    // the --lineart one, so --photo --threshold 90 is told about --photo and not advised to add
    // --lineart.
    if (p.threshold >= 0 && p.photo)
        throw Usage{"--threshold does not go with --photo, which finds the ink by the light around it"};
    if (p.threshold >= 0 && !p.lineart) throw Usage{"--threshold is for --lineart"};
    if (p.no_frame && !p.fit && !p.photo) throw Usage{"--no-frame is for --fit"};
    if (p.margin >= 0 && !p.fit && !p.photo) throw Usage{"--margin is for --fit"};
    refuse_same_file(p.files[1], {p.files[0]});
    OutputFile output(p.files[1], p.force);
    const RgbaImage image = read_image(p.files[0]);
    ConvertOptions options;
    options.lineart = p.lineart;
    options.photo = p.photo;
    options.threshold = p.threshold;
    options.fit = p.fit;
    options.frame = !p.no_frame;
    // A negative margin means not given; an explicit 0 must stay 0.
    options.margin = p.margin < 0 ? kAutoMargin : p.margin;
    std::vector<std::string> warnings;
    const auto pixels = to_picture(image, options, p.files[0], &warnings);
    output.write(encode_picture(pixels, p.title));
    output.commit();
    for (const auto& w : warnings) err << "warning: " << p.files[0] << ": " << w << "\n";
    return 0;
}

}  // namespace psdf
