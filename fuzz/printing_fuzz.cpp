// Fuzz target: the printing library making a PDF book from fuzzed pictures
// (sizes, pixels of any byte, including ones above 15) and titles of any
// bytes (invalid UTF-8, control characters, lengths up to far wider than a
// sheet), with or without a cover, on either paper size.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "printing/book_pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider p(data, size);
    std::vector<std::uint8_t> pdf;
    printing::Book book(pdf, p.ConsumeBool() ? printing::Paper::letter : printing::Paper::a4);
    if (p.ConsumeBool()) book.add_cover(p.ConsumeRandomLengthString(400));
    const int pages = p.ConsumeIntegralInRange<int>(1, 3);
    for (int k = 0; k < pages; ++k) {
        const int width = p.ConsumeIntegralInRange<int>(1, 320);
        const int height = p.ConsumeIntegralInRange<int>(1, 200);
        const std::string title = p.ConsumeRandomLengthString(200);
        std::vector<std::uint8_t> seed = p.ConsumeBytes<std::uint8_t>(4096);
        if (seed.empty()) seed.push_back(0);
        // Runs of the seed's bytes, so that pictures hold areas as well as noise.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        const std::size_t run = 1 + seed[0] % 64;
        for (std::size_t n = 0; n < pixels.size(); ++n) pixels[n] = seed[(n / run) % seed.size()];
        book.add_page({pixels.data(), width, height, title});
    }
    book.finish();
    if (pdf.size() < 5 || pdf[0] != '%' || pdf[1] != 'P') __builtin_trap();
    return 0;
}
