// Fuzz target: the title of a printed sheet read from a picture file of any
// bytes (the header's description, else the file's name), and the sheet
// made with it, as Ctrl+P makes it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "keeping/print.h"
#include "printing/book_pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/pembol-sheet-title-fuzz-" + std::to_string(getpid()) + ".sdf";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::string title = keeping::picture_title(file);
    std::vector<std::uint8_t> rows(640 * 400, 15), pdf;
    printing::Book book(pdf, printing::Paper::a4);
    book.add_page({rows.data(), 640, 400, title});
    book.finish();
    if (title.empty() || pdf.size() < 5 || pdf[0] != '%') __builtin_trap();
    return 0;
}
