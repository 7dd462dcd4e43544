// The colouring record's bytes, little-endian throughout:
//   magic "PEMBOLcr", u32 version, u32 width, u32 rows,
//   u16 name length, the name, u64 file size, u64 file hash,
//   u64 last coloured (seconds since 1970; not in version 1),
//   u32 length of the rows, the rows coded as a step from all zeros,
//   u32 number of steps, each a u32 length and the step,
//   u64 checksum of every byte before it (see checksum below).
// Steps are undone from the rows back to the oldest while reading, so a record
// whose steps would ever show anything but a colour index is refused.
#include "colourings/colouring_record.h"

#include <algorithm>
#include <cstring>

#include "colourings/history.h"
#include "language/words.h"

namespace colourings {

using platform::kPictureBytes;
using platform::kPictureRows;
using platform::kScreenWidth;

namespace {

constexpr char kMagic[8] = {'P', 'E', 'M', 'B', 'O', 'L', 'c', 'r'};
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kFirstVersion = 1;  // without the last-coloured time
constexpr std::size_t kMaxNameBytes = 255;

std::uint64_t fnv1a(const std::uint8_t* bytes, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The record's checksum: FNV-1a 64 taken over little-endian 64-bit words in
// four interleaved lanes (so a record of half a megabyte is summed in a few
// tens of microseconds, not the milliseconds a byte at a time takes), the
// bytes after the last whole 32 in the first lane, then the lanes' words and
// the length through FNV-1a 64 byte by byte.
std::uint64_t checksum(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t lane[4] = {0xcbf29ce484222325ull, 0xcbf29ce484222325ull ^ 1, 0xcbf29ce484222325ull ^ 2,
                             0xcbf29ce484222325ull ^ 3};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32)
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w = 0;
            for (int b = 0; b < 8; ++b) w |= std::uint64_t{bytes[at + 8 * k + b]} << (8 * b);
            lane[k] = (lane[k] ^ w) * kPrime;
        }
    for (; at < size; ++at) lane[0] = (lane[0] ^ bytes[at]) * kPrime;
    std::uint8_t folded[40];
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b < 8; ++b) folded[8 * k + b] = static_cast<std::uint8_t>(lane[k] >> (8 * b));
    for (int b = 0; b < 8; ++b) folded[32 + b] = static_cast<std::uint8_t>(std::uint64_t{size} >> (8 * b));
    return fnv1a(folded, sizeof folded);
}

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads from the bytes in order; any read past the end fails it for good.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size) : p_(bytes), end_(bytes + size) {}
    bool number(std::uint64_t& v, int bytes) {
        if (end_ - p_ < bytes) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t{p_[i]} << (8 * i);
        p_ += bytes;
        return true;
    }
    // `n` bytes in place, or null when fewer are left.
    const std::uint8_t* take(std::uint64_t n) {
        if (static_cast<std::uint64_t>(end_ - p_) < n) return nullptr;
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

RecordRead refuse(const std::string& why) {
    RecordRead r;
    r.error = why;
    return r;
}

}  // namespace

PictureIdentity identify_picture(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
    PictureIdentity id;
    id.name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    id.size = size;
    id.hash = fnv1a(bytes, size);
    return id;
}

std::string record_key(const PictureIdentity& picture) {
    std::vector<std::uint8_t> seed(picture.name.begin(), picture.name.end());
    seed.push_back(0);
    put(seed, picture.size, 8);
    put(seed, picture.hash, 8);
    const std::uint64_t h = fnv1a(seed.data(), seed.size());
    static const char digits[] = "0123456789abcdef";
    std::string key(16, '0');
    for (int i = 0; i < 16; ++i) key[static_cast<std::size_t>(i)] = digits[(h >> (60 - 4 * i)) & 15];
    return key;
}

std::vector<std::uint8_t> write_record(const ColouringRecord& record) {
    std::vector<const std::vector<std::uint8_t>*> steps;
    for (const auto& step : record.steps) steps.push_back(&step);
    return write_record(record.picture, record.rows, steps, record.coloured_at);
}

std::vector<std::uint8_t> write_record(const PictureIdentity& picture, const std::vector<std::uint8_t>& rows,
                                       const std::vector<const std::vector<std::uint8_t>*>& steps,
                                       std::uint64_t coloured_at) {
    // The newest steps that fit the limits.
    std::size_t first = steps.size(), bytes = 0;
    while (first > 0 && steps.size() - first < kRecordMaxSteps && bytes + steps[first - 1]->size() <= kRecordStepBytes)
        bytes += steps[--first]->size();
    const std::string name = picture.name.substr(0, kMaxNameBytes);
    static const std::vector<std::uint8_t> zeros(kPictureBytes, 0);

    std::vector<std::uint8_t> out;
    // Room for the rows of a line drawing and every step, in one allocation.
    out.reserve(sizeof kMagic + 64 + name.size() + kPictureBytes / 8 + bytes + 4 * (steps.size() - first));
    // Byte by byte: GCC 12 warns falsely (-Wstringop-overflow) on inserting the array.
    for (const char c : kMagic) out.push_back(static_cast<std::uint8_t>(c));
    put(out, kVersion, 4);
    put(out, kScreenWidth, 4);
    put(out, kPictureRows, 4);
    put(out, name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
    put(out, picture.size, 8);
    put(out, picture.hash, 8);
    put(out, coloured_at, 8);
    // The rows' length is written once they are coded in place.
    const std::size_t length_at = out.size();
    put(out, 0, 4);
    append_step_between(out, zeros.data(), rows.data());
    const std::size_t coded = out.size() - length_at - 4;
    for (int i = 0; i < 4; ++i) out[length_at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(coded >> (8 * i));
    put(out, steps.size() - first, 4);
    for (std::size_t i = first; i < steps.size(); ++i) {
        put(out, steps[i]->size(), 4);
        out.insert(out.end(), steps[i]->begin(), steps[i]->end());
    }
    put(out, checksum(out.data(), out.size()), 8);
    return out;
}

namespace {

// Reads the head up to the last-coloured time; where that time lies (0 in a
// record of the first version).
std::optional<RecordHead> head_of(const std::uint8_t* bytes, std::size_t size, std::size_t& time_at) {
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return std::nullopt;
    Reader in(bytes + sizeof kMagic, size - sizeof kMagic);
    std::uint64_t version = 0, width = 0, rows_high = 0, name_size = 0;
    const std::uint8_t* name = nullptr;
    if (!in.number(version, 4) || (version != kVersion && version != kFirstVersion) || !in.number(width, 4) ||
        !in.number(rows_high, 4) || !in.number(name_size, 2) || name_size > kMaxNameBytes ||
        (name = in.take(name_size)) == nullptr)
        return std::nullopt;
    RecordHead head;
    head.picture.name.assign(reinterpret_cast<const char*>(name), name_size);
    if (!in.number(head.picture.size, 8) || !in.number(head.picture.hash, 8)) return std::nullopt;
    time_at = 0;
    if (version != kFirstVersion) {
        time_at = size - in.left();
        if (!in.number(head.coloured_at, 8)) return std::nullopt;
    }
    return head;
}

}  // namespace

std::optional<RecordHead> read_record_head(const std::uint8_t* bytes, std::size_t size) {
    std::size_t time_at = 0;
    return head_of(bytes, size, time_at);
}

bool restamp_record(std::vector<std::uint8_t>& bytes, std::uint64_t coloured_at) {
    std::size_t time_at = 0;
    if (bytes.size() < sizeof kMagic + 8 || !head_of(bytes.data(), bytes.size(), time_at) || time_at == 0 ||
        time_at + 8 > bytes.size() - 8)
        return false;
    Reader tail(bytes.data() + bytes.size() - 8, 8);
    std::uint64_t sum = 0;
    tail.number(sum, 8);
    if (checksum(bytes.data(), bytes.size() - 8) != sum) return false;
    for (int i = 0; i < 8; ++i) bytes[time_at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(coloured_at >> (8 * i));
    sum = checksum(bytes.data(), bytes.size() - 8);
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
    return true;
}

ColouringRecord join_records(std::vector<ColouringRecord> records) {
    ColouringRecord joined = std::move(records.front());
    for (std::size_t k = 1; k < records.size(); ++k) {
        ColouringRecord& next = records[k];
        // Where the next one began: its rows with all its steps taken back.
        std::vector<std::uint8_t> began = next.rows;
        for (std::size_t i = next.steps.size(); i-- > 0;)
            apply_step_checked(next.steps[i].data(), next.steps[i].size(), began.data());
        std::vector<std::uint8_t> bridge = step_between(joined.rows.data(), began.data());
        if (!bridge.empty()) joined.steps.push_back(std::move(bridge));
        for (auto& step : next.steps) joined.steps.push_back(std::move(step));
        joined.rows = std::move(next.rows);
        joined.coloured_at = std::max(joined.coloured_at, next.coloured_at);
    }
    return joined;
}

RecordRead read_record(const std::uint8_t* bytes, std::size_t size) {
    if (size > kRecordMaxBytes) return refuse(_("too large to be a colouring"));
    if (size < sizeof kMagic + 8 || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return refuse(_("not a colouring"));
    std::uint64_t sum = 0;
    Reader tail(bytes + size - 8, 8);
    tail.number(sum, 8);
    if (checksum(bytes, size - 8) != sum) return refuse(_("damaged (its checksum does not match)"));

    Reader in(bytes + sizeof kMagic, size - sizeof kMagic - 8);
    std::uint64_t version = 0, width = 0, rows_high = 0, name_size = 0;
    if (!in.number(version, 4)) return refuse(_("cut short"));
    if (version != kVersion && version != kFirstVersion)
        return refuse(language::format(_("of another version (%llu)"), static_cast<unsigned long long>(version)));
    if (!in.number(width, 4) || !in.number(rows_high, 4)) return refuse(_("cut short"));
    if (width != kScreenWidth || rows_high != kPictureRows)
        return refuse(language::format(_("of another picture size (%llu x %llu)"), static_cast<unsigned long long>(width),
                                       static_cast<unsigned long long>(rows_high)));

    ColouringRecord record;
    const std::uint8_t* name = nullptr;
    if (!in.number(name_size, 2) || name_size > kMaxNameBytes || (name = in.take(name_size)) == nullptr)
        return refuse(_("cut short"));
    record.picture.name.assign(reinterpret_cast<const char*>(name), name_size);
    std::uint64_t coded = 0;
    const std::uint8_t* rows = nullptr;
    if (!in.number(record.picture.size, 8) || !in.number(record.picture.hash, 8) ||
        (version != kFirstVersion && !in.number(record.coloured_at, 8)) || !in.number(coded, 4) ||
        (rows = in.take(coded)) == nullptr)
        return refuse(_("cut short"));
    record.rows.assign(kPictureBytes, 0);
    if (!apply_step_checked(rows, coded, record.rows.data())) return refuse(_("damaged (its picture rows)"));

    std::uint64_t count = 0;
    if (!in.number(count, 4)) return refuse(_("cut short"));
    if (count > kRecordMaxSteps) return refuse(_("damaged (too many steps)"));
    std::vector<std::uint8_t> undone = record.rows;
    record.steps.resize(count);
    // Undone newest first, as a take-back would: every state on the way must be
    // one the screen can show. The steps are stored oldest first, so they are
    // located first and checked from the end.
    std::vector<std::pair<const std::uint8_t*, std::uint64_t>> spans(count);
    for (auto& [at, n] : spans)
        if (!in.number(n, 4) || (at = in.take(n)) == nullptr) return refuse(_("cut short"));
    if (in.left() != 0) return refuse(_("damaged (bytes after its end)"));
    for (std::size_t i = count; i-- > 0;) {
        const auto [at, n] = spans[i];
        if (n == 0 || !apply_step_checked(at, n, undone.data())) return refuse(_("damaged (a step)"));
        record.steps[i].assign(at, at + n);
    }
    RecordRead result;
    result.record = std::move(record);
    return result;
}

}  // namespace colourings
