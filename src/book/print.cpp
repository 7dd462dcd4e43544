// The print command's way to a printer, as the app put it in.
#include "book/print.h"

namespace platform {

namespace {
PicturePrinter g_printer = nullptr;
}  // namespace

void set_picture_printer(PicturePrinter printer) { g_printer = printer; }

bool printing_offered() { return g_printer != nullptr; }

void print_picture(const std::uint8_t* frame) {
    if (g_printer != nullptr) g_printer(frame);
}

}  // namespace platform
