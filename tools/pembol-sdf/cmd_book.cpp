// pembol-sdf book: a colouring book as a PDF, one picture to a landscape
// page with its title under it, each drawn as the program shows it.
#include <cctype>

#include "commands.h"
#include "images/files.h"
#include "options.h"
#include "pagemaker/errors.h"
#include "printing/book_pdf.h"
#include "program_decoder.h"
#include "language/words.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

printing::Paper paper_named(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)  // in ASCII, whatever the user's locale
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (lower.empty() || lower == "a4") return printing::Paper::a4;
    if (lower == "letter") return printing::Paper::letter;
    throw Usage{language::format(_("--paper takes a4 or letter, not '%s'"), name.c_str())};
}

}  // namespace

int run_book(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
             std::ostream& /*err*/) {
    const Parsed p = parse(command, args);
    const printing::Paper paper = paper_named(p.paper);
    if (p.files.size() < 2) throw Usage{_("book needs OUT.pdf and at least one PAGE.sdf")};
    // A forgotten OUT.pdf would otherwise turn the first page into the book.
    if (!names_ending(p.files[0], ".pdf"))
        throw Usage{language::format(_("book writes its OUT.pdf first, then the pages: '%s' does not end in .pdf"),
                                     p.files[0].c_str())};
    const std::vector<std::string> inputs(p.files.begin() + 1, p.files.end());
    refuse_same_file(p.files[0], inputs);
    OutputFile output(p.files[0], p.force);

    // The PDF goes on to the output file page by page, so a long book does
    // not pile up in memory.
    std::vector<std::uint8_t> pdf;
    printing::Book book(pdf, paper);
    auto pass_on = [&] {
        output.write(pdf);
        pdf.clear();
    };
    try {
        // An empty title (a variable with nothing in it) makes no cover.
        if (p.title.find_first_not_of(' ') != std::string::npos) book.add_cover(p.title);
        for (const auto& input : inputs) {
            Layout layout;
            const auto bytes = read_picture(input, layout);
            const auto pixels = decode_with_program(input, bytes, 1);
            book.add_page({pixels.data(), kWidth, kHeight, sdfformat::page_title(layout.header, input)});
            pass_on();
        }
        book.finish();
    } catch (const printing::Error& e) {
        throw file_error(p.files[0], e.what());
    }
    pass_on();
    output.commit();
    return 0;
}

}  // namespace psdf
