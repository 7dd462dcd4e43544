// Printing: pictures of the 16 display colours as the sheets of a PDF, one
// picture to a sheet, drawn with cairo's PDF surface. The picture tool's
// `book` command makes colouring books with it; the desktop prints the
// picture on the screen with it.
//
//   std::vector<std::uint8_t> pdf;
//   printing::Book book(pdf, printing::Paper::a4);
//   book.add_cover("Animals");                          // optional, any time
//   book.add_page({pixels.data(), 320, 200, "Cat"});    // one sheet each
//   book.finish();                                      // pdf now holds the file
//
// The sheets
//   Every sheet is landscape: A4 is 842 x 595 pt, Letter 792 x 612 pt (a point
//   is 1/72 inch). page_layout() says where everything goes:
//   - a margin of 10 mm (28.35 pt) on every side stays empty;
//   - the picture is as large as fits inside it above the title line, centred
//     from side to side, with square pixels (a 320 x 200 picture keeps the
//     shape it has on the screen, where pembol shows it at 640 x 400), so a
//     320 x 200 or 640 x 400 picture spans the whole width between the side
//     margins;
//   - the title line is centred under the picture, 14 pt sans-serif, made
//     smaller (down to 6 pt, then cut short with "...") when it is wider
//     than the picture; an empty title leaves the line blank;
//   - picture and title line together are centred from top to bottom.
//   The cover is a sheet of the same size with the book's title in large bold
//   letters (40 pt, smaller when it must be), centred, broken between words
//   into as many lines as it needs.
//   Titles are UTF-8; a byte that is not part of a valid UTF-8 character
//   shows as U+FFFD, control characters as spaces. The PDF's own title (what
//   a viewer's window or a print queue shows) is the one set_title() gave,
//   else the first sheet's that has one: the cover's, or else the first
//   page's.
//
// The pixels
//   A picture is `width` x `height` bytes, row by row from the top left, each
//   a colour index whose low four bits pick one of sdfformat::kPalette's 16
//   colours (so the graphics frame's own bytes can be passed as they are).
//   Pixels are drawn as filled rectangles, not as an image: a printer or
//   viewer at any resolution shows them sharp-edged, with no smoothing, and
//   the colours exactly as the palette gives them. The colours are drawn in
//   layers, so that a renderer that smooths edges mixes only the two colours
//   that meet there (no paper shows through between them); where three
//   colours meet, a trace of the third may show in that edge pixel.
//   A line drawing takes some kilobytes a sheet; the worst case, a picture
//   of 320 x 200 pixels each of a random colour, about 1.3 MB and half a
//   second (four times that at 640 x 400).
//
// Where the bytes go
//   Into a byte buffer (appended to as the PDF is made: a caller may take and
//   clear what is there after each add_page(), as the picture tool passes it
//   on to its output file) or written to an open file descriptor (not closed).
//   The PDF is complete only after finish(). A Book destroyed without
//   finish() writes nothing more: what it wrote is the start of a PDF, to be
//   thrown away.
//
// Errors
//   std::invalid_argument for a call that breaks this contract: a picture
//   without pixels or with a side outside 1 to kMaxSide, add_page() or
//   add_cover() after finish(), finish() with no sheet.
//   printing::Error when the PDF cannot be made or written; its message says
//   why ("cannot write: No space left on device"); std::bad_alloc when memory
//   runs out. After either the book takes no more sheets and its output is
//   incomplete.
//   A Book belongs to one thread at a time; separate Books may be made at
//   the same time on different threads.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace printing {

enum class Paper { a4, letter };

// The longest side of a picture, in pixels.
constexpr int kMaxSide = 4096;

// Lengths in points, from the sheet's top left corner.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

struct Size {
    double width = 0, height = 0;
};

// A landscape sheet: 842 x 595 pt (A4) or 792 x 612 pt (Letter).
Size sheet_size(Paper paper);

constexpr double kMarginPt = 72.0 * 10.0 / 25.4;  // 10 mm
constexpr double kTitlePt = 14;                    // the title line's letters
constexpr double kTitleLinePt = 28;                // the band under the picture that holds them

struct PageLayout {
    Size sheet;
    Rect picture;  // the picture's pixels exactly cover this
    Rect title;    // the title line: its text is centred in this band
    double pixel_pt = 0;  // the side of one (square) picture pixel
};

// Where a picture of width x height pixels and its title lie on a sheet.
PageLayout page_layout(Paper paper, int width, int height);

// One picture for a sheet; `pixels` is read only during add_page().
struct Picture {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    std::string title;
};

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Book {
public:
    // The PDF is appended to `into`, which must outlive the book.
    Book(std::vector<std::uint8_t>& into, Paper paper);
    // The PDF is written to the file descriptor `fd`, which stays open.
    Book(int fd, Paper paper);
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // The PDF's own title, in place of the first sheet's (a blank title
    // changes nothing); the last one given holds.
    void set_title(const std::string& title);
    // A sheet with the book's title, before the sheets that follow it.
    void add_cover(const std::string& title);
    // A sheet with the picture and its title.
    void add_page(const Picture& picture);
    // Ends the PDF; all of it has been handed on when this returns.
    void finish();

    int sheets() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace printing
