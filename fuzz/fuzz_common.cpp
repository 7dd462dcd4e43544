// Shared set-up of the fuzz targets.
#include "fuzz_common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "program/GLOBALS.h"
#include "dos/graphics.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "backends/headless/headless.h"
#include "dos/reset.h"

namespace fuzz {

namespace {

// Installed as the exit handler: the throw carries the exit code out through the program's own
// calls to the catch in the fuzz target.
[[noreturn]] void unwind(int code) { throw ProgramEnded{code}; }

platform::HeadlessBackend* g_backend = nullptr;

}  // namespace

const std::string& folder() {
    // The initialiser runs once per process, so later calls only return the path and leave the
    // current directory alone.
    static const std::string dir = [] {
        char tmpl[] = "/tmp/pembol-fuzz-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        if (chdir(tmpl) != 0) std::abort();
        return std::string(tmpl);
    }();
    return dir;
}

std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // An empty input still leaves an empty file, since opening has already created or truncated
    // it.
    if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void fresh_program() {
    // Called for its effect: the first input makes and enters the folder here.
    folder();
    dos_fcloseall();
    pembol_reset();
    platform::reset_all();
    delete g_backend;
    // The new backend must be in place before initgraph turns graphics on.
    g_backend = new platform::HeadlessBackend;
    platform::set_backend(g_backend);
    set_exit_handler(unwind);
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
}

void end_program() {
    closegraph();
    dos_fcloseall();
    pembol_reset();
}

}  // namespace fuzz
