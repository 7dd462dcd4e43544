// Reading PDF books back with poppler's tools, and comparing a sheet's raster
// with its picture.
#include "support/pdf_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "format/palette.h"
#include "support/files.h"
#include "support/run.h"

namespace support {

namespace {

// Runs poppler's tools on a PDF, turns their output into sizes, text or pixels, and checks a
// rendered sheet against its picture. The helper poppler records a failing exit code as a test
// failure but still returns the result, so its callers go on to parse whatever came out. A Raster
// from pdf_raster feeds sheet_mismatch, which maps each printer pixel back to the picture pixels
// around it and asks whether its colour fits between theirs.
ProgramRun poppler(const std::vector<std::string>& argv) {
    ProgramRun r = run_program(argv);
    EXPECT_EQ(0, r.code) << argv[0] << " failed (poppler-utils: bash scripts/deps.sh installs it): " << r.err;
    return r;
}

// pdftotext ends a page with a form feed, so that is stripped along with the blanks. A text of
// nothing else gives an empty string.
std::string trimmed(const std::string& s) {
    const auto start = s.find_first_not_of(" \n\f\t");
    if (start == std::string::npos) return "";
    return s.substr(start, s.find_last_not_of(" \n\f\t") - start + 1);
}

}  // namespace

std::vector<printing::Size> pdf_page_sizes(const std::string& pdf) {
    // Given a page range, pdfinfo prints a size line for each page instead of one for the
    // document; the high last page stands for the end of the book.
    const ProgramRun r = poppler({"pdfinfo", "-f", "1", "-l", "100000", pdf});
    std::vector<printing::Size> sizes;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        int page = 0;
        double w = 0, h = 0;
        // A blank in the format matches any run of white space, so padded page numbers still
        // parse. Lines of other kinds yield fewer than three values and are passed over.
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &page, &w, &h) == 3) sizes.push_back({w, h});
    }
    return sizes;
}

std::string pdf_text(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    return trimmed(poppler({"pdftotext", "-enc", "UTF-8", "-f", p, "-l", p, pdf, "-"}).out);
}

Raster pdf_raster(const std::string& pdf, int page, int dpi) {
    TempDir dir;
    const std::string p = std::to_string(page);
    // With -singlefile the output is named page.ppm, without a page number added, so the name to
    // read back is known.
    poppler({"pdftoppm", "-r", std::to_string(dpi), "-f", p, "-l", p, "-singlefile", pdf, dir / "page"});
    const std::vector<std::uint8_t> ppm = read_bytes(dir / "page.ppm");
    Raster r;
    r.dpi = dpi;
    int max = 0, used = 0;
    // %n stores how many characters the header took and does not count in the result, hence 3. For
    // the header "P6", "2 2", "255" on three lines, used is 10, the newline is byte 10 and the
    // pixels start at byte 11.
    if (std::sscanf(reinterpret_cast<const char*>(ppm.data()), "P6 %d %d %d%n", &r.width, &r.height, &max, &used) != 3 ||
        max != 255) {
        ADD_FAILURE() << "pdftoppm wrote no 8-bit PPM";
        return {};
    }
    const std::size_t size = static_cast<std::size_t>(r.width) * r.height * 3;
    const std::size_t start = static_cast<std::size_t>(used) + 1;  // one white space after the header
    if (ppm.size() < start + size) {
        ADD_FAILURE() << "pdftoppm's PPM is cut short";
        return {};
    }
    r.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start), ppm.begin() + static_cast<std::ptrdiff_t>(start + size));
    return r;
}

// Each printer pixel is judged with a margin of one printer pixel on every side. Off the picture
// it must be white, or may be ink in the title band. On the picture, the colours under that window
// give a lowest and highest value for each channel, and the printed value must lie between them.
// Counts of the pixels judged and of title ink then catch a sheet that passes only because too
// little was tested.
std::string sheet_mismatch(const Raster& raster, const printing::PageLayout& l, const Image& picture, bool titled) {
    constexpr int kTolerance = 2;  // rounding in the renderer
    // A point is 1/72 inch, so at 144 dpi one printer pixel is 0.5 points wide.
    const double pt = 72.0 / raster.dpi;
    const sdfformat::Rgb paper{255, 255, 255};
    std::ostringstream faults;
    int wrong = 0;
    long interior = 0, inside = 0, title_ink = 0;
    auto fault = [&](int x, int y, const std::string& what) {
        if (++wrong <= 5) faults << "printer pixel (" << x << ", " << y << "): " << what << "\n";
    };
    // Picture pixel columns (or rows) from a length in points, clipped.
    auto index = [&](double at, double origin, int size, bool& outside) {
        // floor, unlike a plain cast, keeps a place just before the origin negative. With origin
        // 10 and pixels of 2 points, 13 gives pixel 1, while 9 gives -1, which sets outside and is
        // clamped to 0.
        const double v = std::floor((at - origin) / l.pixel_pt);
        if (v < 0 || v >= size) outside = true;
        return static_cast<int>(std::clamp(v, 0.0, size - 1.0));
    };
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* got = &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            // The printer pixel and one printer pixel around it, in points.
            const double x0 = (x - 1) * pt, x1 = (x + 2) * pt - 1e-9, y0 = (y - 1) * pt, y1 = (y + 2) * pt - 1e-9;
            // The window spans three printer pixels: at 144 dpi, x 10 covers 4.5 to 6 points. The
            // tiny amount taken off its far edge keeps a window that ends exactly on a boundary
            // from touching the next picture pixel.
            const bool on_picture = x1 > l.picture.x && x0 < l.picture.x + l.picture.width && y1 > l.picture.y &&
                                    y0 < l.picture.y + l.picture.height;
            if (!on_picture) {
                const bool on_title = x1 > l.title.x && x0 < l.title.x + l.title.width && y1 > l.title.y &&
                                      y0 < l.title.y + l.title.height;
                if (on_title && titled) {
                    // Ink is a pixel whose channels average below 128, so the pale fringe of a
                    // letter does not count by itself.
                    if (got[0] + got[1] + got[2] < 3 * 128) ++title_ink;
                } else if (got[0] < 255 - kTolerance || got[1] < 255 - kTolerance || got[2] < 255 - kTolerance) {
                    fault(x, y, std::string("not white ") + (on_title ? "in the title line" : "around the picture"));
                }
                continue;
            }
            ++inside;
            bool outside = false;
            const int px0 = index(x0, l.picture.x, picture.width, outside);
            const int px1 = index(x1, l.picture.x, picture.width, outside);
            const int py0 = index(y0, l.picture.y, picture.height, outside);
            const int py1 = index(y1, l.picture.y, picture.height, outside);
            // The limits start crossed over, so the first colour taken sets both.
            int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
            auto take = [&](const sdfformat::Rgb& c) {
                const int v[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], v[k]), high[k] = std::max(high[k], v[k]);
            };
            auto take_pixels = [&](int grow) {
                for (int py = py0 - grow; py <= py1 + grow; ++py)
                    for (int px = px0 - grow; px <= px1 + grow; ++px)
                        take(picture.contains(px, py) ? sdfformat::kPalette[picture.at(px, py) & 15] : paper);
            };
            // A window that hangs over the picture's edge may show paper, so white joins the
            // range.
            if (outside) take(paper);
            take_pixels(0);
            // This is settled before the range is widened, so that interior counts only pixels
            // held to a single colour.
            const bool one_colour = low[0] == high[0] && low[1] == high[1] && low[2] == high[2];
            // Where three colours meet, an edge may carry a trace of the
            // third (from the layers the sheets are drawn in): so the colours
            // one picture pixel further out count too.
            if (one_colour) ++interior;
            else take_pixels(1);
            for (int k = 0; k < 3; ++k) {
                // A range of 85 to 170 accepts 83 to 172. The first channel outside it ends the
                // check, so a printer pixel is reported once.
                if (got[k] < low[k] - kTolerance || got[k] > high[k] + kTolerance) {
                    std::ostringstream what;
                    what << "rgb " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << " where "
                         << (one_colour ? "the picture's pixel is " : "the picture's pixels around it span ") << low[0]
                         << "," << low[1] << "," << low[2];
                    if (!one_colour) what << " to " << high[0] << "," << high[1] << "," << high[2];
                    what << " (picture pixel " << px0 << ", " << py0 << ")";
                    fault(x, y, what.str());
                    break;
                }
            }
        }
    }
    if (wrong > 5) faults << "... " << wrong << " printer pixels in all\n";
    // The comparison must have judged most of the picture by its exact colours.
    if (interior * 2 < inside)
        faults << "only " << interior << " of the " << inside << " printer pixels on the picture were judged\n";
    // A title that was never drawn leaves its band white, which the loop above accepts, so it is
    // caught here.
    if (titled && title_ink == 0) faults << "no ink in the title line\n";
    return faults.str();
}

}  // namespace support
