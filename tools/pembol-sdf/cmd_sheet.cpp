// pembol-sdf sheet: a contact sheet of pictures as the program shows them.
#include <cctype>

#include "commands.h"
#include "images/files.h"
#include "images/png_io.h"
#include "options.h"
#include "program_decoder.h"
#include "contact_sheet.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

int run_sheet(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
              std::ostream& /*err*/) {
    const Parsed p = parse(command, args);
    if (p.files.size() < 2) throw Usage{"sheet needs OUT.png and at least one FILE"};
    // A forgotten OUT.png would otherwise turn the first picture into the sheet.
    if (!names_png(p.files[0]))
        throw Usage{"sheet writes its OUT.png first, then the pictures: '" + p.files[0] + "' does not end in .png"};
    const std::vector<std::string> inputs(p.files.begin() + 1, p.files.end());
    refuse_same_file(p.files[0], inputs);
    const ContactSheetLayout layout = contact_sheet_layout(static_cast<int>(inputs.size()), p.columns);
    if (layout.height > kContactSheetMaxHeight) {
        const int needed = contact_sheet_columns_needed(layout.count);
        const std::string pictures = std::to_string(layout.count) + " pictures";
        const std::string too_tall = "a sheet of " + pictures + " in " + std::to_string(layout.columns) + " column" +
                                     (layout.columns == 1 ? "" : "s") + " would be " + std::to_string(layout.height) +
                                     " pixels high, more than the " + std::to_string(kContactSheetMaxHeight) + " a sheet may be";
        if (needed > kContactSheetMaxColumns)
            throw Usage{too_tall + "; " + pictures + " do not fit on one sheet even in " +
                        std::to_string(kContactSheetMaxColumns) + " columns: make several sheets"};
        throw Usage{too_tall + ": give --columns " + std::to_string(needed) + " or more"};
    }
    OutputFile output(p.files[0], p.force);
    PngRowWriter png(output, layout.width, layout.height);
    draw_contact_sheet(
        layout,
        [&](int k, ContactSheetPicture& into) {
            Layout l;
            const auto bytes = read_picture(inputs[k], l);
            into.file = inputs[k];
            into.pixels = decode_with_program(inputs[k], bytes, 1);
        },
        [&](const std::uint8_t* row) { png.row(row); });
    png.finish();
    output.commit();
    return 0;
}

}  // namespace psdf
