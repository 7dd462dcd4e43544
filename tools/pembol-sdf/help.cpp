// The help text of pembol-sdf (--help) and its version line.
#include "commands.h"

namespace psdf {

const char* const kHelp =
    R"(pembol-sdf: makes, shows and checks the picture files of pembol.

Usage:
  pembol-sdf encode [--lineart [--threshold N] | --photo]
                    [--fit] [--margin N] [--no-frame]
                    [--title TEXT] [--force] IN.png|IN.jpg OUT.sdf
  pembol-sdf decode [--x2] [--force] IN.sdf OUT.png
  pembol-sdf info IN.sdf
  pembol-sdf check [--strict] [--show OUT.png] FILE...
  pembol-sdf sheet [--columns N] [--force] OUT.png FILE...
  pembol-sdf book [--paper a4|letter] [--level AGES] [--title TEXT] [--force]
                  OUT.pdf PAGE.sdf...
  pembol-sdf --help | --version

encode  Turns a 320 x 200 image into a picture file: the 102-byte header,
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
  --photo      line art from a photo of a drawing on paper: the sheet is
               found (the large bright shape on a darker table), cut out and
               straightened from its four corners when it was photographed
               at a slant, a little inside its edge, so no table and no
               shadow along the edge stay; each pixel is then compared with
               the mean brightness around it (a window an eighth of the
               image's shorter side), so the paper in a shadow stays white,
               and is ink when darker by more than the paper's grain (pencil
               down to about 20 grey levels darker than fine-grained paper);
               the paper's printed lines go (lines across most of the sheet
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
decode  Writes the picture as the program shows it, drawn by the program's own
        code, as a 16-colour PNG of 320 x 200.
  --x2         640 x 400 instead, each picture pixel a 2 x 2 block, as the
               colouring screen shows it
info    Shows the header fields (each in plain words, with its name in the
        file beside it), the length of the data, whether the data fill the
        picture, and for a colouring page its fillable regions, leaks and
        warnings.
check   Checks every FILE. A good one gets a line "FILE: ok" on standard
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
sheet   Draws every FILE as the program shows it (as decode does) into one
        contact sheet, a 16-colour PNG named first (its name must end in
        .png): the pictures in a grid, row by row in the order given, 8 pixels
        apart on light grey, each with its file name under it. A FILE that is
        not a well-formed picture is an error naming it.
  --columns N  pictures in a row, 1 to 64 (4 unless given)
book    Makes a colouring book to print: a PDF (its name, first, must end in
        .pdf) with one landscape sheet for each PAGE, in the order given,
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
  --title TEXT a cover sheet first, with TEXT in large letters; TEXT is
               also the PDF's own title, else "pembol colouring book"
               (with ", ages 3-5" for a level)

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
PNG whose data are too few for the size its header claims. A sheet may be at
most 1 000 000 pixels high (some 4 500 pictures in a column).
)";

const char* const kVersion = "pembol-sdf 1.0\n";

}  // namespace psdf
