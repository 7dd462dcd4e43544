// Reading inputs within a size limit, and writing an output so that it
// appears only when it is complete: the bytes go to a temporary file in the
// output's folder, which is renamed over the output at the end. Until then an
// existing output stays as it was; on any failure the temporary file is
// removed. An output never replaces one of the inputs, nor, unless forced, a
// write-protected file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace psdf {

// The largest picture file read: far more than any picture needs (one with a
// run byte for every pixel has 64 102 bytes), small enough to read at once.
constexpr std::uint64_t kMaxPictureFileBytes = 16u << 20;

// "16 MiB", "200 MiB": a limit in the words of a message.
std::string size_text(std::uint64_t bytes);

// Opens a file to read, refusing a folder, and a file larger than `max_bytes`
// before anything is read; `kind` names what it should be ("picture files").
// Throws Error naming the file.
std::FILE* open_input(const std::string& path, std::uint64_t max_bytes, const char* kind);

// Reads the first `size` bytes (or fewer, if the file is shorter) of a file
// opened with open_input into `start`; closes the file and throws Error
// naming it when it cannot be read. Returns how many were read.
std::size_t read_start(std::FILE* file, const std::string& path, std::uint8_t* start, std::size_t size);

// The error for an input that turned out larger than `max_bytes` while it was
// read (one whose size is not known beforehand, such as a pipe or a device).
[[noreturn]] void refuse_too_large(const std::string& path, std::uint64_t max_bytes, const char* kind);

// The whole file, at most kMaxPictureFileBytes of it: a larger one is refused
// before it is read, an endless one (a device, a pipe) once it passes the
// limit. Throws Error naming the file when it cannot be read.
std::vector<std::uint8_t> read_file(const std::string& path);

// Throws Error when `output` is the same file as one of `inputs` (the same
// device and inode: also through links, or another spelling of its path), so
// that writing it cannot destroy what it is made from.
void refuse_same_file(const std::string& output, const std::vector<std::string>& inputs);

class OutputFile {
public:
    // Creates the temporary file; throws Error naming `path` when the folder
    // cannot take it, `path` names a folder, or `path` is a write-protected
    // file and `force` is false (as cp refuses to overwrite a file it may not
    // write; with `force` it is replaced and keeps its mode).
    explicit OutputFile(std::string path, bool force = false);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() { return stream_; }
    const std::string& path() const { return path_; }
    const std::string& temporary_path() const { return temp_; }
    void write(const std::vector<std::uint8_t>& bytes);
    // Flushes, closes and renames the temporary file to the output.
    void commit();

private:
    [[noreturn]] void fail(const std::string& what, int error_number);
    std::string path_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

}  // namespace psdf
