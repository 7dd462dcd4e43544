// The table of pembol-sdf's commands (command_table.h).
#include "command_table.h"

#include "commands.h"

namespace psdf {

// Holds one entry per command: its name, its arguments as shown to the user, the options it takes,
// its help text and the function that does the work. run in cli.cpp looks an entry up by the first
// argument and calls its function with the entry itself, which the function hands on to parse
// along with the arguments. A new command therefore needs an entry here as well as its function.
// The names help, -h, --help and --version are answered by run before the lookup, so an entry with
// one of them would not be reached.
const std::vector<Command>& commands() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // entries stay good. The help texts are raw strings: their line breaks and indents are part of
    // the text, each starts right behind the opening bracket so that no blank line comes first,
    // and a closing bracket directly followed by a double quote would end the string early. The
    // limits they quote are typed in, not taken from constants: the exit code 1 in the text of
    // check is kExitFault, and a change to one must be made in the other too.
    static const std::vector<Command> table = {
        {"encode",
         "[--lineart [--threshold N] | --photo]\n[--fit] [--margin N] [--no-frame]\n[--title TEXT] [--force] IN.png|IN.jpg OUT.sdf",
         {"--lineart", "--threshold", "--photo", "--fit", "--margin", "--no-frame", "--title", "--force"},
         R"(Turns a 320 x 200 image into a picture file: the 102-byte header,
        then the run bytes right behind it, no run longer than 15 pixels.
        The image is a PNG of any kind (grey, palette, 16-bit, transparent,
        interlaced) or a JPEG, told apart by their contents; a JPEG is first
        turned the way up its EXIF orientation says, as a photo viewer shows
        it. Each pixel takes the nearest of the 16 display colours;
        transparent parts count as white.
  --lineart    makes every pixel black or white instead, for scanned or
               exported line drawings: black where its brightness (0 to 255)
               is below a threshold that splits the image's brightnesses best
               into ink and paper (Otsu's method), so light grey lines stay
               lines; an image with no clear ink gets mid grey, 128
  --threshold N  black below brightness N (0 to 255) instead; 128 is
               "darker than mid grey"
  --photo      line art from a photo of a drawing on paper: the paper is
               found (the large bright shape on a darker table), cut out and
               straightened from its four corners when it was photographed
               at a slant, a little inside its edge, so no table and no
               shadow along the edge stay; each pixel is then compared with
               the mean brightness around it (a window an eighth of the
               image's shorter side), so the paper in a shadow stays white,
               and is ink when darker by more than the paper's grain (pencil
               down to about 20 grey levels darker than fine-grained paper);
               the paper's printed lines go (lines across most of the paper
               that are coloured, such as blue rules or a red margin, or 4 or
               more evenly spaced ones, such as grey rules or squares) where
               no stroke of the drawing crosses them (a photo of only paper
               whose rules run aslant, up to 8 degrees, is turned level and
               cut to the part wholly inside it first); lone specks of ink and
               pinholes of paper, smaller than about two picture pixels, are
               cleaned away; and the page is fitted as with --fit. A warning
               says when almost no ink is found or the lines are too faint
               (barely darker than the paper, so parts may be lost)
  --fit        scales an image of any other size to fit 320 x 200 (same
               proportions, centred, white around it) instead of refusing it,
               inside a white margin; a line even one image pixel thin stays
               unbroken when the image shrinks, so outlines stay closed, and
               lone flecks vanish; with --lineart or --photo, flecks of paper
               under 12 pixels (where lines meet at a sharp angle) turn
               black. A drawing whose lines cross the image's edge (2 or
               more lines that run on into it: a scene, or the pieces of a
               jigsaw cut by the edge) is a scene: it fills the picture to
               its edge, and where a white band is left beside it a black
               line is drawn along the image's edge, just outside it, so the
               shapes the edge closed stay closed (a band of 4 pixels or less
               goes black). An object that only touches its bounding box, or
               a speck at the edge, is no scene: it gets the margin and no line
  --margin N   with --fit (or --photo), the white margin round the drawing:
               N picture pixels, 0 to 60 (4 unless given; 0 for a scene
               unless given); 0 lets the drawing reach the picture's edge
  --no-frame   with --fit, draws no line along a scene's edge
  --title TEXT the description kept in the header (cut to its 20 bytes)
)",
         run_encode},
        {"decode",
         "[--x2] [--force] IN.sdf OUT.png",
         {"--x2", "--force"},
         R"(Writes the picture as the program shows it, drawn by the program's own
        code, as a 16-colour PNG of 320 x 200.
  --x2         640 x 400 instead, each picture pixel a 2 x 2 block, as the
               colouring screen shows it
)",
         run_decode},
        {"info",
         "IN.sdf",
         {},
         R"(Shows the header fields (each in plain words, with its name in the
        file beside it), the length of the data, whether the data fill the
        picture, and for a colouring page its fillable regions, leaks and
        warnings.
)",
         run_info},
        {"check",
         "[--strict] [--show OUT.png] FILE...",
         {"--strict", "--show"},
         R"(Checks every FILE. A good one gets a line "FILE: ok" on standard
        output, a bad one a line naming the file and the fault on standard
        error; the exit code is 1 when any file is bad. A colouring page that
        may colour badly is good, with a line "warning: FILE: ..." on
        standard error saying why: fewer than 8 or more than 150 regions,
        regions too thin to colour, narrow passages (see below).
  --strict     such a warning fails the page too
  --show OUT.png  draws the page (one FILE) as the program shows it, 640 x 400,
               with every region in a colour of its own (shapes that fill
               together share a colour), each gap a fill leaks through in red
               with a red ring round it, each narrow passage (which only
               warns) in orange, and each fleck (a region under 12 pixels) in
               magenta with a magenta ring; written whatever the verdict
)",
         run_check},
        {"sheet",
         "[--columns N] [--force] OUT.png FILE...",
         {"--columns", "--force"},
         R"(Draws every FILE as the program shows it (as decode does) into one
        contact sheet, a 16-colour PNG named first (its name must end in
        .png): the pictures in a grid, row by row in the order given, 8 pixels
        apart on light grey, each with its file name under it. A FILE that is
        not a well-formed picture is an error naming it.
  --columns N  pictures in a row, 1 to 64 (4 unless given)
)",
         run_sheet},
        {"book",
         "[--paper a4|letter] [--title TEXT] [--force]\nOUT.pdf PAGE.sdf...",
         {"--paper", "--title", "--force"},
         R"(Makes a colouring book to print: a PDF (its name, first, must end in
        .pdf) with one landscape page for each PAGE, in the order given,
        drawn as the program shows it (as decode does). The picture is as
        large as a 10 mm margin allows, pixels square and sharp at any
        printer resolution, with the page's title (the description in its
        header, or its file name when it has none) in a line under it. A PAGE
        that is not a well-formed picture is an error naming it, and no book
        is written. Print it with any PDF viewer, or `lp OUT.pdf`.
  --paper a4|letter  A4 (842 x 595 pt, the default) or US Letter
               (792 x 612 pt)
  --title TEXT a cover page first, with TEXT in large letters
)",
         run_book},
    };
    // Returned by reference, as find_command gives out the address of an entry; with a copy of the
    // table that address would dangle as soon as the search returned.
    return table;
}

// Compares whole names, case included: "sheet" is found, while "Sheet", "she" and an empty name
// are not. The pointer belongs to the table, so the caller must not delete it, and it can be kept
// as long as the program runs.
const Command* find_command(std::string_view name) {
    // A plain search from the top, so if two entries had the same name the later one would never
    // run. The loop variable must stay a reference: its address is returned, and that of a copy
    // would be gone after the loop.
    for (const Command& c : commands())
        if (c.name == name) return &c;
    // Null is the answer for an unknown name, not an error here: run turns it into the usage
    // message that quotes the name, and exit code 2.
    return nullptr;
}

}  // namespace psdf
