// Fuzz target: the input is a picture file, opened with the program's own
// dosyaac and drawn with parcaciz at the program's four source rectangles and
// ratios, then at one more rectangle and ratio taken from the input's last
// bytes, within the format's contract (ratio at least 1, a rectangle small
// enough that the drawing stays on and near the screen).
#include <fuzzer/FuzzedDataProvider.h>

#include "program/DOSACSDF.h"
#include "program/PARCACIZ.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program();
    const std::string name = fuzz::write("fuzz.sdf", data, size);
    try {
        dosyaac(name.c_str());
        parcaciz(0, 0, 320, 200, 0, 0, 8);
        parcaciz(0, 0, 320, 200, 2, 23, 4);
        parcaciz(0, 100, 70, 150, 0, 220, 16);
        parcaciz(75, 100, 132, 122, 290, 400, 8);

        FuzzedDataProvider p(data, size);
        const std::int32_t orank = p.ConsumeIntegralInRange<std::int32_t>(1, 32);
        const std::int32_t l = p.ConsumeIntegralInRange<std::int32_t>(-64, 400);
        const std::int32_t t = p.ConsumeIntegralInRange<std::int32_t>(-64, 300);
        const std::int32_t w = p.ConsumeIntegralInRange<std::int32_t>(-8, 400);
        const std::int32_t h = p.ConsumeIntegralInRange<std::int32_t>(-8, 260);
        const std::int32_t x = p.ConsumeIntegralInRange<std::int32_t>(-64, 700);
        const std::int32_t y = p.ConsumeIntegralInRange<std::int32_t>(-64, 540);
        parcaciz(l, t, l + w, t + h, x, y, orank);
    } catch (const fuzz::ProgramEnded&) {
        // A picture that cannot be opened ends the program: a fair end.
    }
    fuzz::end_program();
    return 0;
}
