// Reading back the PDFs pembol makes (the tool's books, the desktop's printed
// sheets), with poppler's command-line tools (pdfinfo, pdftotext, pdftoppm),
// and holding a sheet's raster against the picture it should show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printing/book_pdf.h"
#include "support/image.h"

namespace support {

// The size of every page, in points, as pdfinfo reports it; empty when the
// file is not a PDF it can read (the test fails then).
std::vector<printing::Size> pdf_page_sizes(const std::string& pdf);

// The text of page `page` (from 1), its white space at both ends removed.
std::string pdf_text(const std::string& pdf, int page);

// A page rendered by pdftoppm at `dpi`, in RGB, 3 bytes a pixel.
struct Raster {
    int width = 0, height = 0, dpi = 0;
    std::vector<std::uint8_t> rgb;
};
Raster pdf_raster(const std::string& pdf, int page, int dpi);

// Where a sheet's raster differs from `picture` laid out as `layout` says;
// empty when it matches. Every printer pixel more than one printer pixel away
// from an edge between two colours shows its picture pixel's colour exactly
// (so the edges are sharp); one at an edge shows a mix of the colours around
// it (paper showing through between two colours is a fault). Around the
// picture the sheet is white, except for the title line's band, which holds
// ink when `titled`.
std::string sheet_mismatch(const Raster& raster, const printing::PageLayout& layout, const Image& picture,
                           bool titled);

}  // namespace support
