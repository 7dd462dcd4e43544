// The text of pembol-sdf's --help, made from the table of commands, and its
// version line.
#include <string>

#include "command_table.h"
#include "language/words.h"

namespace psdf {

namespace {

// The text is a compile-time constant, so N_ can do no translating here; help_text passes the
// pointer through _() when the help is asked for. The whole string is what _() is given, line
// breaks included, so the words here and the lookup go together. The same holds for each paragraph
// of kCommon.
constexpr const char* kIntro = N_("pembol-sdf: makes, shows and checks the picture files of pembol.\n");

// What holds for every command: the picture files, the colouring pages,
// errors, outputs and inputs; one message a paragraph.
constexpr const char* kCommon[] = {
    N_("A well-formed picture has a whole 102-byte header, a width of 320 and a height\n"
       "of 200, a data start inside the file, and run bytes for at least 64000 pixels.\n"
       "A file without such a header (a text file, a PNG image given the wrong name)\n"
       "is \"not a picture file\"; one whose run bytes end too soon is cut short.\n"),
    N_("Colouring pages and their regions:\n"
       "  A colouring page is a picture of black and white pixels only (other pictures\n"
       "  are checked as files only). Its regions are what one click fills: areas of\n"
       "  non-black pixels joined through their four neighbours.\n"
       "  A region touching the picture's edge is as closed as any other: the program\n"
       "  draws a black frame over the top, bottom and left edges, and the right edge\n"
       "  is the screen's edge, so such a region (usually the background around the\n"
       "  subject) fills on its own. check fails a colouring page that is one single\n"
       "  region, \"no closed region\" (a blank page, or outlines that all leak, so that\n"
       "  one click colours everything), and a page with a region under 12 picture\n"
       "  pixels (too small to hit). info lists the regions that touch the edge: a\n"
       "  shape whose outline leaks shows up there, merged with the background.\n"
       "  A page with almost no ink (under 64 black pixels), or whose regions all\n"
       "  touch the picture's edge (lines that only cross the page, no shape drawn\n"
       "  on it), fails: \"no drawing found\".\n"
       "  Too thin: a region is too thin to colour when no block of 4 x 4 picture\n"
       "  pixels lies wholly inside it (it is 3 pixels wide or less everywhere);\n"
       "  check warns of each, naming a point (x, y) of it, x from 0 to 319 and y\n"
       "  from 0 to 199 in picture pixels from the top left. A page whose regions\n"
       "  are mostly that thin (or under 12 pixels) fails: \"too detailed for\n"
       "  320 x 200\".\n"
       "  Leaks: check also fails a page where a fill leaks through a gap, naming a\n"
       "  point (x, y) of the gap. To find gaps, the black lines are closed by a\n"
       "  radius of 1 picture pixel: thickened by 1 pixel all round, the picture's\n"
       "  edge counting as a line, which closes every gap up to 2 pixels wide\n"
       "  (across, down or diagonally). A region that falls apart into two or more\n"
       "  parts of at least 64 pixels each does so where they meet. Where a line\n"
       "  ends there (within 5 pixels), two shapes a child tells apart run together\n"
       "  through a gap in it: a leak, a fault. \"Between a line and the picture's\n"
       "  edge\" says the gap runs along the edge. Where only lines that run on past\n"
       "  the place (or the picture's edge) flank it, it is a narrow passage inside\n"
       "  one shape, or background squeezed between a line and the edge: still one\n"
       "  shape to a child, and only a warning (a fill may seem to stop there).\n"),
    N_("Every error is one line on standard error with exit code 1 (2 for a wrong\n"
       "command line); a file name with control characters in it is shown in quotes,\n"
       "escaped as in C (\"a\\nb.sdf\").\n"),
    N_("Outputs: an output file appears only when it is complete: it is written\n"
       "unseen beside it and then takes its name, so an existing file is replaced\n"
       "only by a whole new one (with its permissions and, where allowed, its owner;\n"
       "being a new file, other hard links to the old one keep the old contents), and\n"
       "a failed or interrupted run leaves no file behind (nor a killed one, where\n"
       "the file system has unnamed files). \"-\" (standard\n"
       "output), /dev/stdout, a FIFO and a device are written straight through, as\n"
       "they are (check --show takes no \"-\": the report goes there). A symbolic link\n"
       "is followed, and what it points to is written by these same rules (a link to\n"
       "nothing makes that file). An output that is one of the command's inputs\n"
       "(also through a link or another path to it) is refused, and the input stays\n"
       "as it is. A write-protected output is not replaced, as cp would not replace\n"
       "it:\n"
       "  --force      replaces it all the same (it keeps its permissions)\n"
       "Inputs larger than any the tool reads are refused before they are read:\n"
       "picture files over 16 MiB, images over 256 MiB or 40 million pixels, and a\n"
       "PNG whose data are too few for the size its header claims. A contact sheet\n"
       "may be at most 1 000 000 pixels high (some 4 500 pictures in a column).\n"),
};

// The width of the command names' column in the commands' parts.
constexpr std::size_t kNameColumn = 8;

}  // namespace

// Builds the text afresh on each call: the intro, the synopsis, one part for each command, then
// the paragraphs of kCommon. Both loops walk commands(), so a command added to that table turns up
// in the synopsis and among the parts, in the table's order, with no change here. The translated
// pieces come out in the language in force at the time of the call, which is why main calls
// language::start() before it runs a command.
std::string help_text() {
    // Each part a message of its own, so that a translation keeps its lines
    // within 80 columns; the synopsis's names and options stay as they are.
    std::string text = _(kIntro);
    // The intro already ends its own line, so this one makes the blank line before the synopsis.
    text += "\n";
    text += _("Usage:\n");
    for (const Command& c : commands()) {
        // The length of this prefix is also the indent of the continuation lines below: for a
        // command named "info" it is 2 + 10 + 1 + 4 + 1 = 18 characters.
        const std::string start = "  pembol-sdf " + std::string(c.name) + " ";
        std::string usage(c.usage);
        // A usage of several lines is indented so that its later lines start under the first one's
        // arguments. With an 18-character prefix, a line break at p gets 18 spaces put in at p +
        // 1, and p then moves on by 19, to the first character of the old next line. The search so
        // goes on behind the spaces, and a line break that follows at once is still found. A usage
        // without a line break is left as it is.
        for (std::size_t p = 0; (p = usage.find('\n', p)) != std::string::npos; p += start.size() + 1)
            usage.insert(p + 1, std::string(start.size(), ' '));
        // The last line of a usage gets its line break here, so the table's text should not end in
        // one; it would leave a line of spaces in the synopsis.
        text += start + usage + "\n";
    }
    text += "  pembol-sdf --help | --version\n\n";
    for (const Command& c : commands()) {
        std::string name(c.name);
        // Pads the name to the column: "info" gets four spaces behind it. resize also cuts, so a
        // name of 8 characters fills the column with no gap and a longer one loses its end.
        name.resize(kNameColumn, ' ');
        // translate is given a null-terminated string, hence the std::string around c.help. That
        // temporary lives until the end of the statement, so the result may point into it while it
        // is appended. Nothing is added behind the help text, which must bring its own line
        // breaks.
        text += name + language::translate(std::string(c.help).c_str());
    }
    // The paragraphs each end in a line break, so the one put in front leaves a blank line between
    // them.
    for (const char* paragraph : kCommon) text.append("\n").append(_(paragraph));
    return text;
}

// Without N_, so the version line reads the same in every language. A const at namespace scope is
// private to its file unless an earlier declaration says extern, so other files can use it only
// through such a declaration in an included header.
const char* const kVersion = "pembol-sdf 1.0\n";

}  // namespace psdf
