// Fuzz target: a folder of arbitrary names (regular files, folders and links,
// some ending in .sdf in any case), listed by the chooser's dosyaadi from an
// arbitrary first entry with an arbitrary selection.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "program/DOSYAADI.h"
#include "program/GLOBALS.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program();
    namespace fs = std::filesystem;
    // Emptied for each input, so that the listing depends on this input's names alone.
    const fs::path list = fs::path(fuzz::folder()) / "list";
    std::error_code ignored;
    fs::remove_all(list, ignored);
    fs::create_directory(list);

    FuzzedDataProvider p(data, size);
    const int entries = p.ConsumeIntegralInRange<int>(0, 40);
    for (int n = 0; n < entries && p.remaining_bytes() > 0; ++n) {
        std::string name = p.ConsumeRandomLengthString(60);
        // A slash would split the name into folders and a zero byte would cut it short in c_str();
        // with both replaced, the name stays a single entry of the list folder.
        for (char& c : name)
            if (c == '/' || c == '\0') c = '_';
        // An empty name would mean the list folder itself, and the two dot names exist already.
        if (name.empty() || name == "." || name == "..") continue;
        if (p.ConsumeBool()) name += p.PickValueInArray({".sdf", ".SDF", ".sDf", ".sdf.", ".sdfx", ""});
        if (name.size() > 255) continue;
        const fs::path at = list / name;
        // An empty file, a folder, a link to a relative name that need not exist, or a file with
        // all permissions taken away. Failures are passed over, as when a name comes twice.
        switch (p.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: { FILE* f = std::fopen(at.c_str(), "wb"); if (f) std::fclose(f); break; }
            case 1: fs::create_directory(at, ignored); break;
            case 2: fs::create_symlink("nowhere", at, ignored); break;
            case 3: { FILE* f = std::fopen(at.c_str(), "wb"); if (f) std::fclose(f); chmod(at.c_str(), 0); break; }
        }
    }
    const std::int16_t ilk = p.ConsumeIntegralInRange<std::int16_t>(0, 300);
    const std::int16_t secim = p.ConsumeIntegralInRange<std::int16_t>(0, 400);
    if (chdir(list.c_str()) == 0) {
        try {
            dosyaadi(ilk, secim);
            // A second listing starts nine entries further on with half the selection: 300 and 400
            // become 309 and 200.
            dosyaadi(static_cast<std::int16_t>(ilk + 9), static_cast<std::int16_t>(secim / 2));
        } catch (const fuzz::ProgramEnded&) {
        }
        // Reached after an early end too, since the exception is caught above. folder() changes
        // directory only on its first call, so without this step the process would stay in the
        // folder removed below.
        if (chdir(fuzz::folder().c_str()) != 0) std::abort();
    }
    // The name taken into fit always fits it.
    bool terminated = false;
    // Looks for a zero byte anywhere in the array, before end_program resets the program's state.
    for (char c : pembol::fit) terminated = terminated || c == '\0';
    if (!terminated) __builtin_trap();
    fuzz::end_program();
    fs::remove_all(list, ignored);
    return 0;
}
