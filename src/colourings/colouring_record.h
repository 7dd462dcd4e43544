// The record of one picture's colouring, as the colouring store keeps it: which
// picture it belongs to (its file's name and a hash and length of the file's
// bytes), when it was last coloured, the picture rows as they were when the
// picture was left, and the history's steps that led there. Written as bytes with a magic, a version and
// a checksum; the reader takes nothing it cannot fully vouch for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace colourings {

// A picture by what it is: a changed file of the same name is another picture.
struct PictureIdentity {
    std::string name;              // the file's name, without any folder
    std::uint64_t size = 0;        // the file's length in bytes
    std::uint64_t hash = 0;        // FNV-1a 64 of the file's bytes
    bool operator==(const PictureIdentity&) const = default;
};

// The identity of the picture file `name` whose bytes are `bytes`.
PictureIdentity identify_picture(const std::string& name, const std::uint8_t* bytes, std::size_t size);
// The name a record of this picture is kept under: 16 hexadecimal digits of a
// hash of the name and the bytes' hash.
std::string record_key(const PictureIdentity& picture);

struct ColouringRecord {
    PictureIdentity picture;
    // When it was last coloured (seconds since 1970, never going back within a
    // store: see FolderStorage); 0 in records of the first version.
    std::uint64_t coloured_at = 0;
    std::vector<std::uint8_t> rows;                 // platform::kPictureBytes colour indexes
    std::vector<std::vector<std::uint8_t>> steps;   // the history's steps, oldest first
};

// A record holds at most this many steps, and this many bytes of them.
constexpr std::size_t kRecordMaxSteps = 1000;
constexpr std::size_t kRecordStepBytes = 4u << 20;
// No record is ever larger than this; a bigger file is not read.
constexpr std::size_t kRecordMaxBytes = 6u << 20;

// The record as bytes. Steps beyond the limits above are left out, oldest first.
std::vector<std::uint8_t> write_record(const ColouringRecord& record);
// The same for a record's parts where they are (the history's own steps, at a
// click wait), without copying them first.
std::vector<std::uint8_t> write_record(const PictureIdentity& picture, const std::vector<std::uint8_t>& rows,
                                       const std::vector<const std::vector<std::uint8_t>*>& steps,
                                       std::uint64_t coloured_at);

// The head of a record alone (its picture and when it was last coloured),
// read without checking the rest: enough to put records in order. Nothing
// for bytes that do not start as a record of a known version.
struct RecordHead {
    PictureIdentity picture;
    std::uint64_t coloured_at = 0;
};
std::optional<RecordHead> read_record_head(const std::uint8_t* bytes, std::size_t size);

// The colourings of one picture kept apart (two windows coloured it at once)
// as one: each record's steps after the one before it, with a step from the
// earlier one's colouring to where the later one began, so that take-backs
// reach every record's last colouring, the last record's first. At least one
// record; all of the same picture.
ColouringRecord join_records(std::vector<ColouringRecord> records);

// Gives a whole, sound record of this version another last-coloured time (its
// checksum made anew). False, and the bytes untouched, for anything else.
bool restamp_record(std::vector<std::uint8_t>& bytes, std::uint64_t coloured_at);

struct RecordRead {
    std::optional<ColouringRecord> record;
    std::string error;  // why not, when there is no record
};
// Reads a record (of this version or the first, which has no time), refusing
// anything that is not exactly one well-formed record of this program's
// picture rows: a wrong magic, version
// or size, a wrong checksum, a cut or overlong file, a step that does not fit
// the rows, or rows of anything but colour indexes.
RecordRead read_record(const std::uint8_t* bytes, std::size_t size);

}  // namespace colourings
