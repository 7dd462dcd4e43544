// Reading inputs within a size limit, and writing outputs. An output that is
// a regular file (or a new name) appears only when it is complete: the bytes
// go to a pending file in the output's folder (pending/pending_file.h) that then
// replaces the output. Until then an existing output stays as it was; on any
// failure nothing is left behind. An output that is standard output ("-"), a
// FIFO or a device is written straight through; a symbolic link is followed
// and what it points to is written by these same rules. An output never
// replaces one of the inputs, nor, unless forced, a write-protected file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "images/input.h"
#include "pending/pending_file.h"

namespace psdf {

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
    // Opens the output: standard output for "-", a FIFO or a device as it
    // is (a FIFO waits for its reader), else a pending file beside the file
    // it is to become. Throws Error naming `path` when the folder cannot take
    // it, `path` names a folder or a socket, or `path` is a write-protected
    // file and `force` is false (as cp refuses to overwrite a file it may not
    // write; with `force` it is replaced and keeps its mode).
    explicit OutputFile(std::string path, bool force = false);
    ~OutputFile();  // an output not committed is discarded (a file) or left as written (a stream)
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() { return stream_; }
    const std::string& path() const { return path_; }
    // Whether the bytes go straight to `path` (standard output, a FIFO, a
    // device) rather than to a file that appears on commit.
    bool straight_through() const { return !pending_file_; }
    void write(const std::vector<std::uint8_t>& bytes);
    // Flushes and closes the output; a file replaces the old one (with the
    // old one's mode and, where this user may, its owner) or takes its name.
    void commit();

private:
    [[noreturn]] void fail(const std::string& what, int error_number);
    std::string path_;
    bool pending_file_ = false, replaces_ = false;
    pending::PendingFile pending_;
    std::FILE* stream_ = nullptr;
};

}  // namespace psdf
