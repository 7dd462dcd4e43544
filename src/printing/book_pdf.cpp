// The PDF sheets of printing::Book, drawn with cairo: each picture as filled
// rectangles in its own colours, its title in a line below, a cover with the
// book's title.
#include "printing/book_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "format/palette.h"

namespace printing {

namespace {

constexpr double kTitleMinPt = 6;
constexpr double kCoverPt = 40;
constexpr double kCoverMinPt = 12;
constexpr double kLineSpacing = 1.25;  // a line's height, in letter sizes
constexpr const char* kFont = "sans-serif";
constexpr const char* kEllipsis = "...";

// The title as cairo may show it: valid UTF-8, no control characters.
std::string printable(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t k = 0; k < n;) {
        const unsigned char c = s[k];
        if (c < 0x80) {
            out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
            ++k;
            continue;
        }
        // The length of the sequence a lead byte starts, and the smallest
        // code point it may carry (a longer form of a smaller one is invalid).
        std::size_t length = 0;
        std::uint32_t point = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF) length = 2, point = c & 0x1F, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, point = c & 0x0F, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, point = c & 0x07, least = 0x10000;
        bool valid = length != 0 && k + length <= n;
        for (std::size_t j = 1; valid && j < length; ++j) {
            if ((s[k + j] & 0xC0) != 0x80) valid = false;
            point = (point << 6) | (s[k + j] & 0x3F);
        }
        valid = valid && point >= least && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        if (valid && point >= 0x80 && point < 0xA0) {  // C1 control characters
            out += ' ';
        } else if (valid) {
            out.append(text, k, length);
        } else {
            out += kReplacement;
            length = 1;
        }
        k += length;
    }
    return out;
}

double text_width(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// Draws one line of text centred in `box` (vertically on its letters' height).
void centred_line(cairo_t* cr, const std::string& text, const Rect& box, double size) {
    cairo_set_font_size(cr, size);
    cairo_font_extents_t f;
    cairo_font_extents(cr, &f);
    const double width = text_width(cr, text);
    cairo_move_to(cr, box.x + (box.width - width) / 2, box.y + (box.height + f.ascent - f.descent) / 2);
    cairo_show_text(cr, text.c_str());
}

// The size a one-line title takes to fit `width`, and the text, cut short
// when even the smallest size is too wide.
std::pair<std::string, double> fitted_line(cairo_t* cr, const std::string& text, double width, double size,
                                           double least) {
    cairo_set_font_size(cr, size);
    const double natural = text_width(cr, text);
    if (natural <= width) return {text, size};
    const double shrunk = std::max(least, size * width / natural);
    cairo_set_font_size(cr, shrunk);
    if (text_width(cr, text) <= width) return {text, shrunk};
    // The most characters of the text that fit with the ellipsis after them.
    std::vector<std::size_t> ends;  // where each character ends
    for (std::size_t k = 1; k <= text.size(); ++k)
        if (k == text.size() || (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ends.push_back(k);
    std::size_t fits = 0, too_many = ends.size();
    while (too_many - fits > 1) {
        const std::size_t middle = (fits + too_many) / 2;
        if (text_width(cr, text.substr(0, ends[middle - 1]) + kEllipsis) <= width) fits = middle;
        else too_many = middle;
    }
    return {text.substr(0, fits == 0 ? 0 : ends[fits - 1]) + kEllipsis, shrunk};
}

// Breaks a text into lines of at most `width` between words, at the current
// font size; false when a single word is wider than that.
bool wrap(cairo_t* cr, const std::string& text, double width, std::vector<std::string>& lines) {
    lines.clear();
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        at = end;
        if (text_width(cr, word) > width) return false;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (text_width(cr, longer) <= width) {
            line = longer;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return true;
}

void set_colour(cairo_t* cr, std::uint8_t index) {
    const sdfformat::Rgb c = sdfformat::kPalette[index & 15];
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Adds to the path, in pixel units, the rectangles that cover exactly the
// pixels `in(x, y)` picks: runs along each row, a run that the next row
// repeats grown downwards instead of started again.
template <class In>
void add_pixel_rectangles(cairo_t* cr, int width, int height, In&& in) {
    struct Open {
        int x0, x1, y0;
    };
    std::vector<Open> open, next;
    for (int y = 0; y <= height; ++y) {
        next.clear();
        std::size_t o = 0;
        for (int x = 0; y < height && x < width;) {
            if (!in(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < width && in(x, y)) ++x;
            // Open rectangles lie left to right, as the runs do.
            while (o < open.size() && open[o].x0 < x0) {
                const Open& r = open[o++];
                cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, y - r.y0);
            }
            if (o < open.size() && open[o].x0 == x0 && open[o].x1 == x) {
                next.push_back(open[o++]);
            } else {
                next.push_back({x0, x, y});
            }
        }
        for (; o < open.size(); ++o) cairo_rectangle(cr, open[o].x0, open[o].y0, open[o].x1 - open[o].x0, y - open[o].y0);
        open.swap(next);
    }
}

// Draws the picture's pixels in layers, the commonest colour first over the
// whole picture. Each later layer covers the pixels of its colour and also
// the pixels of later colours that touch them (sides or corners); the later
// layers draw over those again. So where two colours meet, the pixels on
// both sides are already the first colour when the second one's edge is
// drawn, and a renderer that smooths edges mixes just those two colours
// there. Drawn side by side instead, each colour's smoothed edge would let
// the colour beneath both show through between them as a faint line.
void draw_pixels(cairo_t* cr, const Picture& p) {
    std::array<std::size_t, 16> count{};
    const std::size_t n = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
    for (std::size_t k = 0; k < n; ++k) ++count[p.pixels[k] & 15];
    std::array<std::uint8_t, 16> order{};
    for (int c = 0; c < 16; ++c) order[c] = static_cast<std::uint8_t>(c);
    std::stable_sort(order.begin(), order.end(), [&](std::uint8_t a, std::uint8_t b) { return count[a] > count[b]; });
    std::array<int, 16> layer{};
    for (int k = 0; k < 16; ++k) layer[order[k]] = k;
    auto layer_at = [&](int x, int y) { return layer[p.pixels[static_cast<std::size_t>(y) * p.width + x] & 15]; };

    set_colour(cr, order[0]);
    cairo_rectangle(cr, 0, 0, p.width, p.height);
    cairo_fill(cr);
    for (int k = 1; k < 16 && count[order[k]] > 0; ++k) {
        add_pixel_rectangles(cr, p.width, p.height, [&](int x, int y) {
            const int own = layer_at(x, y);
            if (own == k) return true;
            if (own < k) return false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && layer_at(nx, ny) == k) return true;
                }
            return false;
        });
        set_colour(cr, order[k]);
        cairo_fill(cr);
    }
}

}  // namespace

Size sheet_size(Paper paper) {
    return paper == Paper::letter ? Size{792, 612} : Size{842, 595};
}

PageLayout page_layout(Paper paper, int width, int height) {
    PageLayout l;
    l.sheet = sheet_size(paper);
    const double room_width = l.sheet.width - 2 * kMarginPt;
    const double room_height = l.sheet.height - 2 * kMarginPt;
    l.pixel_pt = std::min(room_width / width, (room_height - kTitleLinePt) / height);
    l.picture.width = width * l.pixel_pt;
    l.picture.height = height * l.pixel_pt;
    l.picture.x = (l.sheet.width - l.picture.width) / 2;
    l.picture.y = kMarginPt + (room_height - l.picture.height - kTitleLinePt) / 2;
    l.title = {l.picture.x, l.picture.y + l.picture.height, l.picture.width, kTitleLinePt};
    return l;
}

struct Book::State {
    Paper paper;
    std::vector<std::uint8_t>* buffer = nullptr;
    int fd = -1;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int sheets = 0;
    bool finished = false;
    bool failed = false;
    bool discard = false;  // set when the book is dropped unfinished
    bool named = false;    // the document's title is set
    int write_errno = 0;
    bool out_of_memory = false;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* s = static_cast<State*>(closure);
        if (s->discard) return CAIRO_STATUS_SUCCESS;
        if (s->buffer) {
            try {
                s->buffer->insert(s->buffer->end(), data, data + length);
            } catch (const std::bad_alloc&) {
                s->out_of_memory = true;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            return CAIRO_STATUS_SUCCESS;
        }
        while (length > 0) {
            const ssize_t put = ::write(s->fd, data, length);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                s->write_errno = put < 0 ? errno : EIO;
                return CAIRO_STATUS_WRITE_ERROR;
            }
            data += put;
            length -= static_cast<unsigned int>(put);
        }
        return CAIRO_STATUS_SUCCESS;
    }

    void start() {
        const Size size = sheet_size(paper);
        surface = cairo_pdf_surface_create_for_stream(&State::write, this, size.width, size.height);
        cr = cairo_create(surface);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "pembol");
        check();
    }

    // Throws the error cairo or the output met, if any.
    void check() {
        cairo_status_t status = cairo_surface_status(surface);
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_status(cr);
        if (status == CAIRO_STATUS_SUCCESS) return;
        failed = true;
        if (out_of_memory || status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
        if (write_errno != 0) throw Error(std::string("cannot write: ") + std::strerror(write_errno));
        throw Error(std::string("cannot make the PDF: ") + cairo_status_to_string(status));
    }

    void usable(const char* call) const {
        if (finished) throw std::invalid_argument(std::string(call) + " after finish()");
        if (failed) throw Error(std::string(call) + " after an error: the PDF is incomplete");
    }

    // The document's own title, what viewers and print queues show: the
    // first one a sheet carries.
    void name_document(const std::string& title) {
        if (named || title.find_first_not_of(' ') == std::string::npos) return;
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
        named = true;
    }

    // A sheet counts as failed while it is drawn: whatever stops it half
    // way (an error, memory running out) leaves the book failed.
    void begin_sheet() { failed = true; }

    void end_sheet() {
        cairo_show_page(cr);
        ++sheets;
        check();
        failed = false;
    }
};

Book::Book(std::vector<std::uint8_t>& into, Paper paper) : state_(std::make_unique<State>()) {
    state_->paper = paper;
    state_->buffer = &into;
    state_->start();
}

Book::Book(int fd, Paper paper) : state_(std::make_unique<State>()) {
    state_->paper = paper;
    state_->fd = fd;
    state_->start();
}

Book::~Book() {
    // Finishing the surface would write the rest of the file: an unfinished
    // book hands on nothing more.
    state_->discard = true;
    cairo_destroy(state_->cr);
    cairo_surface_destroy(state_->surface);
}

int Book::sheets() const { return state_->sheets; }

void Book::set_title(const std::string& title) {
    State& s = *state_;
    s.usable("set_title()");
    const std::string text = printable(title);
    if (text.find_first_not_of(' ') == std::string::npos) return;
    s.named = false;
    s.name_document(text);
}

void Book::add_cover(const std::string& title) {
    State& s = *state_;
    s.usable("add_cover()");
    s.begin_sheet();
    cairo_t* cr = s.cr;
    const Size sheet = sheet_size(s.paper);
    const double width = sheet.width - 2 * kMarginPt, height = sheet.height - 2 * kMarginPt;
    const std::string text = printable(title);
    s.name_document(text);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, 0, 0, 0);

    // The largest size at which the words break into lines that all fit.
    std::vector<std::string> lines;
    double size = kCoverPt;
    for (;; size -= 2) {
        cairo_set_font_size(cr, size);
        if (wrap(cr, text, width, lines) && lines.size() * size * kLineSpacing <= height) break;
        if (size <= kCoverMinPt) {
            // Too long even so: as many lines as fit, each cut to the width.
            const auto fit = static_cast<std::size_t>(height / (size * kLineSpacing));
            if (!wrap(cr, text, width, lines)) {
                lines.clear();
                lines.push_back(text);
            }
            if (lines.size() > fit) lines.resize(fit);
            for (auto& line : lines) line = fitted_line(cr, line, width, size, size).first;
            break;
        }
    }
    const double line = size * kLineSpacing;
    double top = kMarginPt + (height - line * static_cast<double>(lines.size())) / 2;
    for (const auto& text_line : lines) {
        centred_line(cr, text_line, {kMarginPt, top, width, line}, size);
        top += line;
    }
    s.end_sheet();
}

void Book::add_page(const Picture& picture) {
    State& s = *state_;
    s.usable("add_page()");
    if (!picture.pixels || picture.width < 1 || picture.height < 1 || picture.width > kMaxSide ||
        picture.height > kMaxSide)
        throw std::invalid_argument("add_page(): a picture needs pixels and sides of 1 to " +
                                    std::to_string(kMaxSide) + " pixels, not " + std::to_string(picture.width) +
                                    " x " + std::to_string(picture.height));
    s.begin_sheet();
    cairo_t* cr = s.cr;
    const PageLayout l = page_layout(s.paper, picture.width, picture.height);

    cairo_save(cr);
    cairo_translate(cr, l.picture.x, l.picture.y);
    cairo_scale(cr, l.pixel_pt, l.pixel_pt);
    draw_pixels(cr, picture);
    cairo_restore(cr);

    const std::string title = printable(picture.title);
    s.name_document(title);
    if (title.find_first_not_of(' ') != std::string::npos) {
        cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_source_rgb(cr, 0, 0, 0);
        const auto [text, size] = fitted_line(cr, title, l.title.width, kTitlePt, kTitleMinPt);
        centred_line(cr, text, l.title, size);
    }
    s.end_sheet();
}

void Book::finish() {
    State& s = *state_;
    s.usable("finish()");
    if (s.sheets == 0) throw std::invalid_argument("finish(): a PDF needs at least one sheet");
    cairo_surface_finish(s.surface);
    s.finished = true;
    s.check();
}

}  // namespace printing
