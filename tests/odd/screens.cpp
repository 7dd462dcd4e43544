// Fresh drawings of one picture file, hashed.
#include "screens.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "dos/graphics.h"
#include "page_oracle.h"
#include "dos/dosfile.h"
#include "backends/headless/headless.h"
#include "dos/reset.h"
#include "dos/frame.h"
#include "support/files.h"

namespace odd {

// Draws one rectangle of a picture file from a reset state and reduces the frame to a single
// number, so that two renderers can be compared without keeping images. fresh_screen_hash runs the
// whole sequence: write the file, start graphics, open, draw, hash, then reset again for the next
// caller.
const Rect kProgramRects[4] = {
    {"picture", 0, 0, 320, 200, 0, 0, 8},
    {"preview", 0, 0, 320, 200, 2, 23, 4},
    {"panel", 0, 100, 70, 150, 0, 220, 16},
    {"button", 75, 100, 132, 122, 290, 400, 8},
};

std::uint64_t frame_hash() {
    std::uint64_t h = 14695981039346656037ull;
    const std::uint8_t* f = platform::frame();
    for (int n = 0; n < 640 * 480; ++n) {
        // The byte goes in before the multiplication, as FNV-1a requires; the unsigned product
        // wraps at 64 bits by design.
        h ^= f[n];
        h *= 1099511628211ull;
    }
    return h;
}

void fresh_graphics_on(platform::HeadlessBackend& backend) {
    pembol_reset();
    platform::reset_all();
    // The backend is set before initgraph, so that graphics start on it.
    platform::set_backend(&backend);
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

std::uint64_t fresh_screen_hash(const File& file, const Rect& rect, bool with_reference) {
    const support::TempDir folder("pembol-screens");
    const std::string name = folder / (file.name + ".sdf");
    support::write_bytes(name, file.bytes);
    platform::HeadlessBackend backend;
    fresh_graphics_on(backend);
    dosyaac(name.c_str());
    if (with_reference)
        oracle::parcaciz(rect.l, rect.t, rect.r, rect.b, rect.x, rect.y, rect.orank);
    else
        parcaciz(rect.l, rect.t, rect.r, rect.b, rect.x, rect.y, rect.orank);
    const std::uint64_t h = frame_hash();
    dos_fcloseall();
    pembol_reset();
    platform::reset_all();
    // The backend is a local object, so the platform must let go of its address before this
    // function returns.
    platform::set_backend(nullptr);
    return h;
}

}  // namespace odd
