// pembol-sdf sheet: a contact sheet of pictures as the program shows them.
#include <cctype>

#include "commands.h"
#include "files.h"
#include "options.h"
#include "png_io.h"
#include "program_decoder.h"
#include "sheet.h"

namespace psdf {

namespace {

bool ends_in_png(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".png";
}

}  // namespace

int run_sheet(const std::vector<std::string>& args) {
    const Parsed p = parse("sheet", args, {"--columns"});
    if (p.files.size() < 2) throw Usage{"sheet needs OUT.png and at least one FILE"};
    // A forgotten OUT.png would otherwise turn the first picture into the sheet.
    if (!ends_in_png(p.files[0]))
        throw Usage{"sheet writes its OUT.png first, then the pictures: '" + p.files[0] + "' does not end in .png"};
    std::vector<SheetPicture> pictures;
    for (std::size_t k = 1; k < p.files.size(); ++k) {
        Layout layout;
        read_picture(p.files[k], layout);
        pictures.push_back({p.files[k], decode_with_program(p.files[k], 1)});
    }
    const SheetLayout layout = sheet_layout(static_cast<int>(pictures.size()), p.columns);
    const auto pixels = draw_sheet(layout, pictures);
    OutputFile output(p.files[0]);
    write_png(output, layout.width, layout.height, pixels);
    output.commit();
    return 0;
}

}  // namespace psdf
