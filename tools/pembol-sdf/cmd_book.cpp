// pembol-sdf book: a colouring book as a PDF, one picture to a landscape
// page with its title under it, each drawn as the program shows it; or the
// pages of one level alone, in the order of their titles.
#include <algorithm>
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

// A page of the book, its header read before any sheet is made.
struct BookPage {
    std::string file;
    std::vector<std::uint8_t> bytes;  // read once: a page may come from a pipe
    std::string description;  // as the header holds it, level and all
    std::string title;        // what its sheet shows
};

// In ASCII, whatever the user's locale: titles sort the same everywhere.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

// The description as text, up to its first NUL.
std::string description_of(const sdfformat::Header& header) {
    std::string d;
    for (std::size_t k = 0; k < header.acikla.size() && header.acikla[k] != 0; ++k)
        d += static_cast<char>(header.acikla[k]);
    return d;
}

}  // namespace

int run_book(const Command& command, const std::vector<std::string>& args, std::ostream& /*out*/,
             std::ostream& /*err*/) {
    const Parsed p = parse(command, args);
    const printing::Paper paper = paper_named(p.paper);
    if (!p.level.empty() && sdfformat::page_level(p.level + " ") != p.level)
        throw Usage{language::format(_("--level takes the ages of a level, such as 3-5 or 6-8, not '%s'"),
                                     p.level.c_str())};
    if (p.files.size() < 2) throw Usage{_("book needs OUT.pdf and at least one PAGE.sdf")};
    // A forgotten OUT.pdf would otherwise turn the first page into the book.
    if (!names_ending(p.files[0], ".pdf"))
        throw Usage{language::format(_("book writes its OUT.pdf first, then the pages: '%s' does not end in .pdf"),
                                     p.files[0].c_str())};
    const std::vector<std::string> inputs(p.files.begin() + 1, p.files.end());
    refuse_same_file(p.files[0], inputs);

    // Every page's header is read first: a bad page stops the book before a
    // sheet of it is written, and a level picks its pages by their headers.
    std::vector<BookPage> pages;
    for (const auto& input : inputs) {
        Layout layout;
        std::vector<std::uint8_t> bytes = read_picture(input, layout);
        pages.push_back({input, std::move(bytes), description_of(layout.header), sdfformat::page_title(layout.header, input)});
    }
    if (!p.level.empty()) {
        std::erase_if(pages, [&](const BookPage& page) { return sdfformat::page_level(page.description) != p.level; });
        if (pages.empty())
            throw Usage{language::format(
                _("none of the pages given is for ages %s (a page's level is how the description in its header begins)"),
                p.level.c_str())};
        std::stable_sort(pages.begin(), pages.end(), [](const BookPage& a, const BookPage& b) {
            return lowered(a.title) < lowered(b.title);
        });
    }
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
        // The book's own name, never its first page's: the title given, else
        // the book's and the level's.
        const bool titled = p.title.find_first_not_of(' ') != std::string::npos;
        book.set_title(titled            ? p.title
                       : p.level.empty() ? std::string(_("pembol colouring book"))
                                         : language::format(_("pembol colouring book, ages %s"), p.level.c_str()));
        // An empty title (a variable with nothing in it) makes no cover.
        if (titled) book.add_cover(p.title);
        for (const auto& page : pages) {
            const auto pixels = decode_with_program(page.file, page.bytes, 1);
            book.add_page({pixels.data(), kWidth, kHeight, page.title});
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
