// The print command's way to a printer, as the app put it in, and the title
// of a printed sheet.
#include "keeping/print.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/picture.h"

namespace platform {

namespace {
PicturePrinter g_printer = nullptr;
}  // namespace

void set_picture_printer(PicturePrinter printer) { g_printer = printer; }

bool printing_offered() { return g_printer != nullptr; }

void print_picture(const std::uint8_t* frame) {
    if (g_printer != nullptr) g_printer(frame);
}

std::string picture_title(const std::string& picture_file) {
    sdfformat::Header header;
    // Only a regular file is read (never a FIFO or a device put in its place).
    const int fd = open(picture_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        std::uint8_t bytes[sdfformat::kHeaderSize];
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read(fd, bytes, sizeof bytes) == sizeof bytes)
            header = sdfformat::Header::from_bytes(bytes);
        ::close(fd);
    }
    return sdfformat::page_title(header, picture_file);
}

}  // namespace platform
