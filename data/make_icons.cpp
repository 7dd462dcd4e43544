// Writes pembol's icon for the icon theme: hicolor/N x N/apps/pembol.png for
// each size given and hicolor/scalable/apps/pembol.svg, under a folder.
//
//   pembol-make-icons OUT_DIR SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "icon/icon.h"

namespace {

// The result of making the folders is dropped because a folder that could not be made makes the
// open below fail, and that is reported. A failed open also turns the later write and close into
// failures, so one test at the end covers every step.
bool write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
    // the test below.
    out.close();
    if (!out) std::fprintf(stderr, "pembol-make-icons: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pembol-make-icons OUT_DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that is no number, so such an argument is refused here too. Sizes
        // before the bad one are already written and stay.
        if (size < icon::kIconSize || size % icon::kIconSize != 0) {
            std::fprintf(stderr, "pembol-make-icons: %s is no whole multiple of %d\n", argv[i], icon::kIconSize);
            return 2;
        }
        const std::vector<std::uint8_t> png = icon::icon_png(size / icon::kIconSize);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        if (!write(root / dir / "apps" / "pembol.png", png.data(), png.size())) return 1;
    }
    const std::string svg = icon::icon_svg();
    return write(root / "scalable" / "apps" / "pembol.svg", svg.data(), svg.size()) ? 0 : 1;
}
