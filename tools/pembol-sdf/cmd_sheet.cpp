// pembol-sdf sheet: a contact sheet of pictures as the program shows them.
#include <cctype>

#include "commands.h"
#include "images/files.h"
#include "images/png_io.h"
#include "options.h"
#include "program_decoder.h"
#include "contact_sheet.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

// Settles the names, the grid and its height from the command line alone, before any picture is
// read. Then the pictures are fetched through one callback and the finished rows leave through
// another, so the sheet is never held whole here. A bad picture throws out of the drawing, and
// commit is not reached.
int run_sheet(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
              std::ostream& /*err*/) {
    const Parsed p = parse(command, args);
    if (p.files.size() < 2) throw Usage{_("sheet needs OUT.png and at least one FILE")};
    // A forgotten OUT.png would otherwise turn the first picture into the sheet.
    if (!names_png(p.files[0]))
        throw Usage{language::format(_("sheet writes its OUT.png first, then the pictures: '%s' does not end in .png"),
                                     p.files[0].c_str())};
    const std::vector<std::string> inputs(p.files.begin() + 1, p.files.end());
    refuse_same_file(p.files[0], inputs);
    const ContactSheetLayout layout = contact_sheet_layout(static_cast<int>(inputs.size()), p.columns);
    // The height follows from the number of pictures and the columns, so a sheet too tall is
    // refused before the output is set up.
    if (layout.height > kContactSheetMaxHeight) {
        const int needed = contact_sheet_columns_needed(layout.count);
        using language::format;
        // The plural form follows the columns, not the pictures. The casts make each argument the
        // type its %d or %lld expects.
        const std::string too_tall =
            format(language::translate_plural("a sheet of %d pictures in %d column would be %lld pixels high, more than the %lld a sheet may be",
                                              "a sheet of %d pictures in %d columns would be %lld pixels high, more than the %lld a sheet may be",
                                              static_cast<unsigned long>(layout.columns)),
                   static_cast<int>(layout.count), static_cast<int>(layout.columns),
                   static_cast<long long>(layout.height), static_cast<long long>(kContactSheetMaxHeight));
        // Advice to raise --columns only helps while the number needed is one the option allows;
        // beyond that, several sheets are the only way.
        if (needed > kContactSheetMaxColumns)
            throw Usage{too_tall + format(_("; %d pictures do not fit on one sheet even in %d columns: make several sheets"),
                                          static_cast<int>(layout.count), static_cast<int>(kContactSheetMaxColumns))};
        throw Usage{too_tall + format(_(": give --columns %d or more"), needed)};
    }
    OutputFile output(p.files[0], p.force);
    PngRowWriter png(output, layout.width, layout.height);
    draw_contact_sheet(
        layout,
        [&](int k, ContactSheetPicture& into) {
            // The layout and the file's bytes are local to the call, so they are released after
            // each picture.
            Layout l;
            const auto bytes = read_picture(inputs[k], l);
            into.file = inputs[k];
            into.pixels = decode_with_program(inputs[k], bytes, 1);
        },
        [&](const std::uint8_t* row) { png.row(row); });
    // Has to come after the last row and before the commit, so that the file committed is a
    // complete PNG.
    png.finish();
    output.commit();
    return 0;
}

}  // namespace psdf
