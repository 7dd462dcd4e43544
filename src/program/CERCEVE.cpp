// The frame with its limit tests. The tests compare width and height with the
// right and bottom limits as they stand, without adding the corner: a frame
// that passes may still run off the screen, where its lines are dropped.
#include "CERCEVE.h"

#include "dos/graphics.h"
#include "dos/console.h"
#include "dos/dosexit.h"

namespace {
[[noreturn]] void out_of_limits(const char* message) {
    con_printf("%s", message);
    dos_exit(255);  // graphics mode stays on; there is no key wait
}
}  // namespace

void cerceve(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_) {
    if (sag_ > 638) out_of_limits("HATALI SAG KOORDINAT");
    if (sol_ < 2) out_of_limits("HATALI SOL KOORDINAT");
    if (ust_ < 2) out_of_limits("HATALI UST KOORDINAT");
    if (alt_ > 478) out_of_limits("HATALI ALT KOORDINAT");
    rectangle(sol_ - 2, ust_ - 2, sol_ + sag_ + 2, ust_ + alt_ + 2);
}
