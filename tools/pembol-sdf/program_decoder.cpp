// Decoding a picture file with the program's own decoder and renderer, so the
// tool shows exactly what the colouring book shows.
#include "program_decoder.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "dos/graphics.h"
#include "dos/reset.h"
#include "format/palette.h"
#include "format/picture.h"
#include "language/words.h"
#include "pagemaker/errors.h"
#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"

namespace psdf {

using namespace sdfformat;  // the picture format's own terms

namespace {

// While it lives the program's exit path unwinds back to us instead of ending
// the process; at its end the picture stream is closed and the program forgets it.
struct ProgramSession {
    ProgramSession() {
        platform::reset_all();
        pembol_reset();
    }
    ~ProgramSession() {
        dos_fcloseall();
        pembol_reset();
    }
    platform::CatchExit catching;
};

// Standard output put aside while it lives: the program's console messages
// ("DOSYA ACILAMADI!!!" and the like) are its own, not the tool's output.
class ConsoleAside {
public:
    ConsoleAside() {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDOUT_FILENO);
        if (null >= 0) ::close(null);
    }
    ~ConsoleAside() {
        std::fflush(stdout);
        if (saved_ >= 0) {
            ::dup2(saved_, STDOUT_FILENO);
            ::close(saved_);
        }
    }
    ConsoleAside(const ConsoleAside&) = delete;
    ConsoleAside& operator=(const ConsoleAside&) = delete;

private:
    int saved_ = -1;
};

// The bytes as a regular file in memory, for the program to open by name.
class FileInMemory {
public:
    FileInMemory(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        fd_ = ::memfd_create("pembol-sdf-page", MFD_CLOEXEC);
        if (fd_ < 0) throw file_error(path, language::format(_("cannot hold it in memory: %s"), std::strerror(errno)));
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + at, bytes.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int e = n < 0 ? errno : ENOSPC;
                ::close(fd_);
                throw file_error(path, language::format(_("cannot hold it in memory: %s"), std::strerror(e)));
            }
            at += static_cast<std::size_t>(n);
        }
        name_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~FileInMemory() { ::close(fd_); }
    FileInMemory(const FileInMemory&) = delete;
    FileInMemory& operator=(const FileInMemory&) = delete;
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

}  // namespace

std::vector<std::uint8_t> decode_with_program(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                              int scale) {
    // A regular file is opened again by its name; anything else (a pipe, a
    // FIFO, a process substitution) has given its bytes once already.
    struct stat st;
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::optional<FileInMemory> copy;
    if (!regular) copy.emplace(path, bytes);
    const std::string& name = regular ? path : copy->name();
    const int width = kWidth * scale, height = kHeight * scale;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    const ConsoleAside aside;
    ProgramSession session;
    try {
        dosyaac(name.c_str());
        // Actual size (ratio 4) or doubled (ratio 8), at the top left of the frame.
        parcaciz(0, 0, kWidth, kHeight, 0, 0, scale == 2 ? 8 : 4);
    } catch (const platform::ProgramEnded& e) {
        throw file_error(path, language::format(_("the program could not show it (it ended with code %d)"), e.code));
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(getpixel(x, y) & 15);
    return pixels;
}

}  // namespace psdf
