// Reading a file whole, and writing an output so that it appears only when it
// is complete: the bytes go to a temporary file in the output's folder, which
// is renamed over the output at the end. Until then an existing output stays
// as it was; on any failure the temporary file is removed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace psdf {

// The whole file; throws Error naming the file when it cannot be read.
std::vector<std::uint8_t> read_file(const std::string& path);

class OutputFile {
public:
    // Creates the temporary file; throws Error naming `path` when the folder
    // cannot take it or `path` names a folder.
    explicit OutputFile(std::string path);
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
