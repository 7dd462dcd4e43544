// The picture format shared by the program's platform, the picture tool and
// the tests: the display's 16 colours, the 102-byte header (read and written
// field by field, little-endian, whatever the host), the run-length encoder,
// and the rules that make a file a well-formed 320 x 200 picture.
//
//   std::vector<std::uint8_t> file = sdfformat::encode_picture(pixels, "My page");
//   sdfformat::Layout l = sdfformat::examine(file);   // l.fault is empty for a good file
//
// The program itself decodes and draws pictures with its own code; this
// library never draws. The encoder writes the plain layout: the data right
// behind the header, runs of at most 15 pixels, carried on across row ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "palette.h"

namespace sdfformat {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kPixels = kWidth * kHeight;  // 64000, two pages of 32000
constexpr int kPagePixels = 32000;
constexpr std::size_t kHeaderSize = 102;
constexpr int kMaxRun = 15;

// Our files carry this tag in `kunye`: the bytes "PSDF" in the file.
constexpr std::int32_t kOurTag = 0x46445350;
constexpr const char* kProducer = "pembol-sdf";


// Where each header field lies in the file. The program reads the header
// straight into its own record, which is checked against these offsets.
namespace offset {
constexpr std::size_t kunye = 0, ureten = 4, kod = 19, oran = 20, xlong = 21, ylong = 25, renkbit = 29,
                      databas = 30, acikla = 34, anarenk = 54;
}  // namespace offset

// The header, field by field, in file order (offsets in the comments).
struct Header {
    std::int32_t kunye = 0;                   // 0: tag
    std::array<std::uint8_t, 15> ureten{};    // 4: producer text, NUL padded
    std::uint8_t kod = 0;                     // 19
    std::uint8_t oran = 0;                    // 20
    std::int32_t xlong = 0;                   // 21: width
    std::int32_t ylong = 0;                   // 25: height
    std::uint8_t renkbit = 0;                 // 29: bits per colour
    std::int32_t databas = 0;                 // 30: offset of the first run byte
    std::array<std::uint8_t, 20> acikla{};    // 34: description, NUL padded
    std::array<std::uint8_t, 48> anarenk{};   // 54: colour table, RGB

    std::array<std::uint8_t, kHeaderSize> to_bytes() const;
    // Needs at least kHeaderSize bytes.
    static Header from_bytes(const std::uint8_t* bytes);
};

// A text field as printable text: up to the first NUL, other bytes escaped.
std::string field_text(const std::uint8_t* field, std::size_t size);
// Puts `text` into a field of `size` bytes: cut to fit (never in the middle of
// a UTF-8 character), NUL padded. A text that fills the field has no NUL.
void put_text(std::uint8_t* field, std::size_t size, const std::string& text);

// The ages a bundled page is drawn for, where its description begins with
// them: "3-5" for "3-5 House and garden". Empty when the description does not
// begin with a level (one or two digits, '-', one or two digits, a space).
std::string page_level(const std::string& description);
// What a printed sheet shows of a description: the page's name, without the
// level it begins with ("House and garden" for "3-5 House and garden"), or
// empty when there is nothing after the level.
std::string printed_title(const std::string& description);

// A page's title, for a printed sheet: the printed_title() of the description
// in its header (UTF-8 passes as it is), or for a page without one, the name
// of its file `path` without the folder and ".sdf".
std::string page_title(const Header& header, const std::string& path);

// The header our encoder writes for a 320 x 200 picture.
Header plain_header(const std::string& title);

// Run bytes for pixels given row by row: high nibble the run length (1 to 15),
// low nibble the colour. Runs carry on across row and page ends.
std::vector<std::uint8_t> encode_runs(const std::vector<std::uint8_t>& pixels);

// A whole picture file in the plain layout. `pixels` must hold 320 x 200
// colour indexes 0 to 15.
std::vector<std::uint8_t> encode_picture(const std::vector<std::uint8_t>& pixels,
                                         const std::string& title);

// What a file's bytes say about themselves, without drawing anything.
struct Layout {
    std::size_t file_size = 0;
    bool has_header = false;       // at least kHeaderSize bytes
    Header header;                 // valid when has_header
    bool data_start_in_file = false;
    std::size_t data_bytes = 0;    // from databas to the end of the file
    std::int64_t run_pixels = 0;   // the run lengths added up
    std::size_t zero_runs = 0;     // run bytes of length 0
    // Why the file is not a well-formed 320 x 200 picture; empty when it is one.
    std::string fault;
    bool well_formed() const { return fault.empty(); }
    bool fills_picture() const { return run_pixels >= kPixels; }
};
Layout examine(const std::vector<std::uint8_t>& file);

// The pixels the run bytes describe, for a well-formed file: the first 64000
// of them, row by row. (The tool shows pictures through the program's own
// decoder; this one is for checking that decoder and the encoder.)
std::vector<std::uint8_t> expand_runs(const std::vector<std::uint8_t>& file);

}  // namespace sdfformat
