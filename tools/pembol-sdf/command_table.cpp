// The table of pembol-sdf's commands (command_table.h). Each command's part
// of --help is a message of the catalogues (N_), translated where it is shown.
#include "command_table.h"

#include "commands.h"
#include "language/words.h"

namespace psdf {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"encode",
         "[--lineart [--threshold N] | --photo]\n[--fit] [--margin N] [--no-frame]\n[--title TEXT] [--force] IN.png|IN.jpg OUT.sdf",
         {"--lineart", "--threshold", "--photo", "--fit", "--margin", "--no-frame", "--title", "--force"},
         N_(R"(Turns a 320 x 200 image into a picture file: the 102-byte header,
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
  --photo      line art from a photo of a drawing on paper: the light is
               evened out first (a shadow or dark corners stay paper); the
               paper is found by its outline, whatever the table and the
               light, cut out a little inside its edge and straightened with
               its proportions kept; ink is what is darker than its paper
               (pencil down to about 20 grey levels), filled shapes stay
               filled; the paper's printed lines (rules, a margin, squares)
               go where no stroke crosses them; lone specks are cleaned away;
               and the page is fitted as with --fit. Warnings say when no
               paper was found, the light was very uneven, or the lines are
               too faint or missing
  --fit        scales an image of any other size to fit 320 x 200 (same
               proportions, centred, white around it) instead of refusing it,
               inside a white margin; a line even one image pixel thin stays
               unbroken when the image shrinks, so outlines stay closed, and
               lone flecks vanish; with --lineart or --photo, flecks of paper
               under 12 pixels (where lines meet at a sharp angle) turn
               black, and the drawing's own box (its ink's) is what is
               fitted. A drawing whose lines cross the image's edge (4 or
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
)"),
         run_encode},
        {"decode",
         "[--x2] [--force] IN.sdf OUT.png",
         {"--x2", "--force"},
         N_(R"(Writes the picture as the program shows it, drawn by the program's own
        code, as a 16-colour PNG of 320 x 200.
  --x2         640 x 400 instead, each picture pixel a 2 x 2 block, as the
               colouring screen shows it
)"),
         run_decode},
        {"info",
         "IN.sdf",
         {},
         N_(R"(Shows the header fields (each in plain words, with its name in the
        file beside it), the length of the data, whether the data fill the
        picture, and for a colouring page its fillable regions, leaks and
        warnings.
)"),
         run_info},
        {"check",
         "[--strict] [--show OUT.png] FILE...",
         {"--strict", "--show"},
         N_(R"(Checks every FILE. A good one gets a line "FILE: ok" on standard
        output, a bad one a line naming the file and the fault on standard
        error; the exit code is 1 when any file is bad. A colouring page that
        may colour badly is good, with a line "warning: FILE: ..." on
        standard error saying why: fewer than 8 or more than 150 regions,
        regions too thin (no 4 x 4 block inside) or too small (under 64
        pixels) to colour, a frame of ink along a side, a page mostly solid
        black (a silhouette), narrow passages (see below).
  --strict     such a warning fails the page too, all but too few regions
  --show OUT.png  draws the page (one FILE) as the program shows it, 640 x 400,
               with every region in a colour of its own (shapes that fill
               together share a colour), each gap a fill leaks through in red
               with a red ring round it, each narrow passage (which only
               warns) in orange, and each fleck (a region under 12 pixels) in
               magenta with a magenta ring; written whatever the verdict
)"),
         run_check},
        {"sheet",
         "[--columns N] [--force] OUT.png FILE...",
         {"--columns", "--force"},
         N_(R"(Draws every FILE as the program shows it (as decode does) into one
        contact sheet, a 16-colour PNG named first (its name must end in
        .png): the pictures in a grid, row by row in the order given, 8 pixels
        apart on light grey, each with its file name under it. A FILE that is
        not a well-formed picture is an error naming it.
  --columns N  pictures in a row, 1 to 64 (4 unless given)
)"),
         run_sheet},
        {"book",
         "[--paper a4|letter] [--level AGES] [--title TEXT] [--force]\nOUT.pdf PAGE.sdf...",
         {"--paper", "--level", "--title", "--force"},
         N_(R"(Makes a colouring book to print: a PDF (its name, first, must end in
        .pdf) with one landscape page for each PAGE, in the order given,
        drawn as the program shows it (as decode does). The picture is as
        large as a 10 mm margin allows, pixels square and sharp at any
        printer resolution, with the page's title (the description in its
        header without the level it begins with, or its file name when it
        has none) in a line under it. A PAGE that is not a well-formed
        picture is an error naming it, and no book is written. Print it with
        any PDF viewer, or `lp OUT.pdf`.
  --paper a4|letter  A4 (842 x 595 pt, the default) or US Letter
               (792 x 612 pt)
  --level AGES only the pages for these ages (their descriptions begin
               "3-5 " or "6-8 "), in the order of their titles
  --title TEXT a cover page first, with TEXT in large letters; TEXT is
               also the PDF's own title, else "pembol colouring book"
               (with ", ages 3-5" for a level)
)"),
         run_book},
    };
    return table;
}

const Command* find_command(std::string_view name) {
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace psdf
