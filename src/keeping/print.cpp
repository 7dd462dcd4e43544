// The print command's way to a printer, as the app put it in, and the title
// of a printed sheet.
#include "keeping/print.h"

#include <fcntl.h>
#include <unistd.h>

#include "dos/dosfile.h"
#include "format/picture.h"

namespace keeping {

using platform::open_regular_file;

namespace {
PicturePrinter g_printer = nullptr;
}  // namespace

void set_picture_printer(PicturePrinter printer) { g_printer = printer; }

void print_picture(const std::uint8_t* frame) {
    if (g_printer != nullptr) g_printer(frame);
}

std::string picture_title(const std::string& picture_file) {
    sdfformat::Header header;
    // Only a regular file is read (never a FIFO or a device put in its place).
    const int fd = open_regular_file(picture_file.c_str(), O_RDONLY);
    if (fd >= 0) {
        std::uint8_t bytes[sdfformat::kHeaderSize];
        if (read(fd, bytes, sizeof bytes) == sizeof bytes)
            header = sdfformat::Header::from_bytes(bytes);
        ::close(fd);
    }
    return sdfformat::page_title(header, picture_file);
}

}  // namespace keeping
