// The text of pembol-sdf's --help, made from the table of commands, and its
// version line.
#include <string>

#include "command_table.h"

namespace psdf {

namespace {

constexpr const char* kIntro = R"(pembol-sdf: makes, shows and checks the picture files of pembol.

)";

// What holds for every command: the picture files, the colouring pages,
// errors, outputs and inputs.
constexpr const char* kCommon = R"(
A well-formed picture has a whole 102-byte header, a width of 320 and a height
of 200, a data start inside the file, and run bytes for at least 64000 pixels.
A file without such a header (a text file, a PNG image given the wrong name)
is "not a picture file"; one whose run bytes end too soon is cut short.

Colouring pages and their regions:
  A colouring page is a picture of black and white pixels only (other pictures
  are checked as files only). Its regions are what one click fills: areas of
  non-black pixels joined through their four neighbours.
  A region touching the picture's edge is as closed as any other: the program
  draws a black frame over the top, bottom and left edges, and the right edge
  is the screen's edge, so such a region (usually the background around the
  subject) fills on its own. check fails a colouring page that is one single
  region, "no closed region" (a blank page, or outlines that all leak, so that
  one click colours everything), and a page with a region under 12 picture
  pixels (too small to hit). info lists the regions that touch the edge: a
  shape whose outline leaks shows up there, merged with the background.
  A page with almost no ink (under 64 black pixels), or whose regions all
  touch the picture's edge (lines that only cross the page, no shape drawn
  on it), fails: "no drawing found".
  Too thin: a region is too thin to colour when no block of 4 x 4 picture
  pixels lies wholly inside it (it is 3 pixels wide or less everywhere);
  check warns of each, naming a point (x, y) of it, x from 0 to 319 and y
  from 0 to 199 in picture pixels from the top left. A page whose regions
  are mostly that thin (or under 12 pixels) fails: "too detailed for
  320 x 200".
  Leaks: check also fails a page where a fill leaks through a gap, naming a
  point (x, y) of the gap. To find gaps, the black lines are closed by a
  radius of 1 picture pixel: thickened by 1 pixel all round, the picture's
  edge counting as a line, which closes every gap up to 2 pixels wide
  (across, down or diagonally). A region that falls apart into two or more
  parts of at least 64 pixels each does so where they meet. Where a line
  ends there (within 5 pixels), two shapes a child tells apart run together
  through a gap in it: a leak, a fault. "Between a line and the picture's
  edge" says the gap runs along the edge. Where only lines that run on past
  the place (or the picture's edge) flank it, it is a narrow passage inside
  one shape, or background squeezed between a line and the edge: still one
  shape to a child, and only a warning (a fill may seem to stop there).

Every error is one line on standard error with exit code 1 (2 for a wrong
command line); a file name with control characters in it is shown in quotes,
escaped as in C ("a\nb.sdf").

Outputs: an output file appears only when it is complete: it is written
unseen beside it and then takes its name, so an existing file is replaced
only by a whole new one (with its permissions and, where allowed, its owner;
being a new file, other hard links to the old one keep the old contents), and
a failed or interrupted run leaves no file behind (nor a killed one, where
the file system has unnamed files). "-" (standard
output), /dev/stdout, a FIFO and a device are written straight through, as
they are (check --show takes no "-": the report goes there). A symbolic link
is followed, and what it points to is written by these same rules (a link to
nothing makes that file). An output that is one of the command's inputs
(also through a link or another path to it) is refused, and the input stays
as it is. A write-protected output is not replaced, as cp would not replace
it:
  --force      replaces it all the same (it keeps its permissions)
Inputs larger than any the tool reads are refused before they are read:
picture files over 16 MiB, images over 256 MiB or 40 million pixels, and a
PNG whose data are too few for the size its header claims. A contact sheet
may be at most 1 000 000 pixels high (some 4 500 pictures in a column).
)";

// The width of the command names' column in the commands' parts.
constexpr std::size_t kNameColumn = 8;

}  // namespace

std::string help_text() {
    std::string text = kIntro;
    text += "Usage:\n";
    for (const Command& c : commands()) {
        const std::string start = "  pembol-sdf " + std::string(c.name) + " ";
        std::string usage(c.usage);
        for (std::size_t p = 0; (p = usage.find('\n', p)) != std::string::npos; p += start.size() + 1)
            usage.insert(p + 1, std::string(start.size(), ' '));
        text += start + usage + "\n";
    }
    text += "  pembol-sdf --help | --version\n\n";
    for (const Command& c : commands()) {
        std::string name(c.name);
        name.resize(kNameColumn, ' ');
        text += name + std::string(c.help);
    }
    return text + kCommon;
}

const char* const kVersion = "pembol-sdf 1.0\n";

}  // namespace psdf
