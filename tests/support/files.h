// Temporary folders and whole files for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes (write permission taken away by a test included).
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "pembol-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string operator/(const std::string& name) const { return file(name); }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// Writing throws when the file cannot be written; reading gives what is there
// (nothing for a file that is not).
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void write_text(const std::string& path, const std::string& text);
std::vector<std::uint8_t> read_bytes(const std::string& path);
std::string read_file(const std::string& path);
// Whether anything (a dangling link too) has this name.
bool exists(const std::string& path);

}  // namespace support
