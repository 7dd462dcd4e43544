// The store of colourings: the record's bytes (read back exactly, anything
// damaged refused), the history with a kept colouring put before its fresh
// start, the real program on scripted input across runs, and the desktop's
// folder of records (whole files only, bounded, forgotten on request).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>

#include "colourings/colouring_record.h"
#include "colourings/colouring_store.h"
#include "colourings/history.h"
#include "colourings/state_folder.h"
#include "dos/frame.h"
#include "dos/reset.h"
#include "backends/headless/headless.h"
#include "harness.h"
#include "program/GLOBALS.h"

namespace {

using colourings::ColouringRecord;
using colourings::History;
using platform::kPictureBytes;
using Rows = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Rows of a white page with `n` rectangles of colour painted on it, drawn
// with a fixed seed, so that state n+1 is state n with one more rectangle.
Rows painted(int n) {
    Rows r(kPictureBytes, 15);
    std::mt19937 rng(11);
    for (int i = 0; i < n; ++i) {
        const int x0 = static_cast<int>(rng() % 600), y0 = static_cast<int>(rng() % 380);
        const std::uint8_t c = static_cast<std::uint8_t>(rng() % 15);  // never the white page: each a step
        for (int y = y0; y < y0 + 15; ++y)
            for (int x = x0; x < x0 + 30; ++x) r[static_cast<std::size_t>(y) * 640 + x] = c;
    }
    return r;
}

// A record of states painted(0) .. painted(n), left at painted(n).
ColouringRecord record_of(int n) {
    ColouringRecord r;
    r.picture = colourings::identify_picture("pictures/house.sdf", reinterpret_cast<const std::uint8_t*>("abc"), 3);
    for (int i = 0; i < n; ++i) r.steps.push_back(colourings::step_between(painted(i).data(), painted(i + 1).data()));
    r.rows = painted(n);
    return r;
}

// ------------------------------------------------------------ the record

TEST(ColouringRecord, ReadsBackExactlyWhatWasWritten) {
    const ColouringRecord r = record_of(40);
    const std::vector<std::uint8_t> bytes = colourings::write_record(r);
    const colourings::RecordRead back = colourings::read_record(bytes.data(), bytes.size());
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(back.record->picture, r.picture);
    EXPECT_EQ(back.record->picture.name, "house.sdf");
    EXPECT_EQ(back.record->rows, r.rows);
    EXPECT_EQ(back.record->steps, r.steps);
    // Line drawings and fills code small: well under the raw rows.
    EXPECT_LT(bytes.size(), kPictureBytes / 4);
}

TEST(ColouringRecord, KeepsTheNewestStepsWithinItsLimits) {
    // Step i turns pixel i from white to yellow: each step tells which it is.
    ColouringRecord r = record_of(0);
    const std::size_t n = colourings::kRecordMaxSteps + 50;
    Rows rows(kPictureBytes, 15);
    for (std::size_t i = 0; i < n; ++i) {
        Rows next = rows;
        next[i] = 14;
        r.steps.push_back(colourings::step_between(rows.data(), next.data()));
        rows = next;
    }
    r.rows = rows;
    const std::vector<std::uint8_t> bytes = colourings::write_record(r);
    const colourings::RecordRead back = colourings::read_record(bytes.data(), bytes.size());
    ASSERT_TRUE(back.record) << back.error;
    ASSERT_EQ(back.record->steps.size(), colourings::kRecordMaxSteps);
    EXPECT_TRUE(std::equal(back.record->steps.begin(), back.record->steps.end(), r.steps.begin() + 50));
}

TEST(ColouringRecord, IdentityTellsChangedFilesAndNamesApart) {
    const std::uint8_t a[] = {1, 2, 3}, b[] = {1, 2, 4};
    const auto id = colourings::identify_picture("house.sdf", a, 3);
    EXPECT_EQ(id, colourings::identify_picture("/elsewhere/house.sdf", a, 3));
    EXPECT_NE(colourings::record_key(id), colourings::record_key(colourings::identify_picture("house.sdf", b, 3)));
    EXPECT_NE(colourings::record_key(id), colourings::record_key(colourings::identify_picture("cat.sdf", a, 3)));
    EXPECT_NE(colourings::record_key(id), colourings::record_key(colourings::identify_picture("house.sdf", a, 2)));
    EXPECT_EQ(colourings::record_key(id).size(), 16u);
}

// The record's checksum, written here again from its definition: FNV-1a 64
// over little-endian words in four lanes, the tail in the first, then the
// lanes and the length through byte-wise FNV-1a 64.
std::uint64_t checksum(const std::vector<std::uint8_t>& b, std::size_t n) {
    const std::uint64_t basis = 0xcbf29ce484222325ull, prime = 0x100000001b3ull;
    std::uint64_t lane[4] = {basis, basis ^ 1, basis ^ 2, basis ^ 3};
    std::size_t whole = n / 32 * 32;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, &b[i], 8);  // little-endian, as the test machines are
        lane[(i / 8) % 4] = (lane[(i / 8) % 4] ^ w) * prime;
    }
    for (std::size_t i = whole; i < n; ++i) lane[0] = (lane[0] ^ b[i]) * prime;
    std::uint64_t h = basis;
    auto add = [&](std::uint64_t v) {
        for (int k = 0; k < 8; ++k) h = (h ^ ((v >> (8 * k)) & 0xff)) * prime;
    };
    for (std::uint64_t l : lane) add(l);
    add(n);
    return h;
}
// The checksum made right again after a change, so that a later check refuses.
void reseal(std::vector<std::uint8_t>& b) {
    const std::uint64_t h = checksum(b, b.size() - 8);
    for (int i = 0; i < 8; ++i) b[b.size() - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (8 * i));
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// A base-128 number as the history's steps code them.
std::vector<std::uint8_t> varint(std::size_t v) {
    std::vector<std::uint8_t> out;
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
    return out;
}
// The record of five steps as bytes, with `change` made to it first.
std::vector<std::uint8_t> written(const std::function<void(ColouringRecord&)>& change) {
    ColouringRecord r = record_of(5);
    change(r);
    return colourings::write_record(r);
}

struct Damage {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* error;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
class RecordDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(RecordDamage, IsRefusedWithItsReason) {
    const std::vector<std::uint8_t> bytes = GetParam().bytes();
    const colourings::RecordRead r = colourings::read_record(bytes.data(), bytes.size());
    EXPECT_FALSE(r.record);
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// The sound record of five steps, damaged by `damage` as bytes.
std::function<std::vector<std::uint8_t>()> damaged(std::function<void(std::vector<std::uint8_t>&)> damage) {
    return [damage] {
        std::vector<std::uint8_t> b = written([](ColouringRecord&) {});
        damage(b);
        return b;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordDamage,
    ::testing::Values(
        Damage{"Empty", damaged([](auto& b) { b.clear(); }), "not a colouring"},
        Damage{"OtherMagic", damaged([](auto& b) { b[0] = 'X'; }), "not a colouring"},
        Damage{"ABitFlipped", damaged([](auto& b) { b[b.size() / 2] ^= 4; }), "checksum"},
        Damage{"CutShort", damaged([](auto& b) { b.erase(b.end() - 20, b.end()); }), "checksum"},
        Damage{"CutShortAndResealed", damaged([](auto& b) { b.erase(b.end() - 30, b.end() - 8); reseal(b); }),
               "cut short"},
        Damage{"BytesAfterItsEnd", damaged([](auto& b) { b.insert(b.end() - 8, 5, 0); reseal(b); }), "after its end"},
        Damage{"OtherVersion", damaged([](auto& b) { put32(b, 8, 3); reseal(b); }), "another version (3)"},
        Damage{"OtherPictureSize", damaged([](auto& b) { put32(b, 12, 320); put32(b, 16, 200); reseal(b); }),
               "another picture size (320 x 200)"},
        Damage{"TooLarge", damaged([](auto& b) { b.resize(colourings::kRecordMaxBytes + 1); }), "too large"},
        Damage{"RowsNotColours", [] { return written([](ColouringRecord& r) { r.rows[700] = 16; }); }, "picture rows"},
        Damage{"AStepOutsideTheRows",
               [] {
                   return written([](ColouringRecord& r) {
                       std::vector<std::uint8_t> step = varint(kPictureBytes);
                       step.insert(step.end(), {1, 1});
                       r.steps[2] = step;
                   });
               },
               "a step"},
        Damage{"AStepCutInItsNumber", [] { return written([](ColouringRecord& r) { r.steps[0] = {0x80}; }); },
               "a step"},
        Damage{"AStepThatLeadsToNoColour",
               [] {
                   return written([](ColouringRecord& r) {
                       std::vector<std::uint8_t> step = varint(9);
                       step.insert(step.end(), {1, 0x10});  // pixel 9 of the white page becomes 31
                       r.steps[0] = step;
                   });
               },
               "a step"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the history

TEST(HistoryWithAKeptColouring, FirstUndoBringsItBackThenItsStepsAndRedoComesForward) {
    const ColouringRecord kept = record_of(3);
    History h;
    Rows shown = painted(0);
    h.at_click_wait(shown.data());
    ASSERT_TRUE(h.bring_back(kept.rows, kept.steps));
    EXPECT_TRUE(h.colouring_waiting());
    EXPECT_EQ(h.undo_steps(), 4u);
    for (int i = 3; i >= 0; --i) {
        ASSERT_TRUE(h.undo(shown.data()));
        EXPECT_FALSE(h.colouring_waiting());
        ASSERT_EQ(shown, painted(i)) << "undo to state " << i;
    }
    EXPECT_FALSE(h.undo(shown.data()));
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(h.redo(shown.data()));
    EXPECT_EQ(shown, painted(3));
    ASSERT_TRUE(h.redo(shown.data()));
    EXPECT_EQ(shown, painted(0));  // the fresh picture again
}

TEST(HistoryWithAKeptColouring, ANewFillStartsAfreshAndTheKeptOneStaysBehindIt) {
    const ColouringRecord kept = record_of(2);
    History h;
    Rows shown(kPictureBytes, 15);
    shown[5] = 0;  // the fresh picture: not any of the kept states
    const Rows fresh = shown;
    h.at_click_wait(shown.data());
    ASSERT_TRUE(h.bring_back(kept.rows, kept.steps));
    shown[7] = 4;  // a new fill
    h.at_click_wait(shown.data());
    EXPECT_FALSE(h.colouring_waiting());
    ASSERT_TRUE(h.undo(shown.data()));
    EXPECT_EQ(shown, fresh);
    ASSERT_TRUE(h.undo(shown.data()));
    EXPECT_EQ(shown, painted(2));
    // The record the store writes now holds it all, and is left where it is.
    EXPECT_EQ(h.state(), painted(2));
    EXPECT_EQ(h.steps_in_effect().size(), 2u);
}

TEST(HistoryWithAKeptColouring, IsTakenOnlyRightAfterAFreshStart) {
    const ColouringRecord kept = record_of(2);
    History before_start;
    EXPECT_FALSE(before_start.bring_back(kept.rows, kept.steps));
    History after_a_step;
    Rows shown(kPictureBytes, 15);
    after_a_step.at_click_wait(shown.data());
    shown[0] = 1;
    after_a_step.at_click_wait(shown.data());
    EXPECT_FALSE(after_a_step.bring_back(kept.rows, kept.steps));
    // Left just as fresh: nothing new for the first undo, its steps still reachable.
    History same;
    Rows left = kept.rows;
    same.at_click_wait(left.data());
    ASSERT_TRUE(same.bring_back(kept.rows, kept.steps));
    EXPECT_FALSE(same.colouring_waiting());
    ASSERT_TRUE(same.undo(left.data()));
    EXPECT_EQ(left, painted(1));
}

// ------------------------------------------------------------ the program, across runs

// Records kept in memory, as the browser's storage holds them.
class MemoryStorage : public colourings::ColouringStorage {
public:
    std::optional<std::vector<std::uint8_t>> load(const std::string& key, std::string& error) override {
        error.clear();
        auto it = records.find(key);
        if (it == records.end()) return std::nullopt;
        return it->second;
    }
    void save(const std::string& key, std::vector<std::uint8_t> bytes) override {
        records[key] = std::move(bytes);
        ++saves;
    }
    std::string take_failure() override { return std::exchange(failure, std::string()); }
    std::map<std::string, std::vector<std::uint8_t>> records;
    std::string failure;
    int saves = 0;
};

constexpr std::uint16_t kCtrlZ = 0x2C1A;
constexpr int kLeft[2] = {100, 200}, kRight[2] = {340, 20}, kPickRed[2] = {102, 445}, kSil[2] = {460, 440},
              kQuit[2] = {600, 440};

class StoredRunsTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        install_default(test_page());
        colourings::colouring_store().use(&storage_);
    }
    void TearDown() override {
        colourings::colouring_store().use(nullptr);
        ProgramTest::TearDown();
    }
    // One run of the program from power-on: the clicks and undos (a null
    // point is Ctrl+Z), then the quit button; the picture rows it left.
    Rows run_with(const std::vector<const int*>& steps) {
        pembol_reset();
        platform::reset_all();
        for (const int* p : steps) {
            if (p == nullptr) screen().command(commands::Command::Undo, kCtrlZ);
            else screen().click(p[0], p[1]);
        }
        screen().click(kQuit[0], kQuit[1]);
        EXPECT_EQ(run_program(), 0);
        return Rows(platform::frame(), platform::frame() + kPictureBytes);
    }
    MemoryStorage storage_;
};

TEST_F(StoredRunsTest, TheNextRunsFirstUndoGivesTheColouringBack) {
    const Rows coloured = run_with({kPickRed, kLeft, kRight});
    const Rows one_fill = run_with({kPickRed, kLeft});  // a fresh run: this colouring now
    ASSERT_NE(coloured, one_fill);
    EXPECT_EQ(run_with({nullptr}), one_fill);
    EXPECT_NE(std::find(screen().notices().begin(), screen().notices().end(),
                        std::string(colourings::kColouringWaitingNotice)),
              screen().notices().end());
    // The new fill of the second run came after the first run's colouring.
    EXPECT_EQ(run_with({nullptr, nullptr, nullptr}), coloured);
}

TEST_F(StoredRunsTest, ARunThatChangesNothingKeepsTheColouringAsItWas) {
    const Rows coloured = run_with({kPickRed, kLeft});
    const int saves = storage_.saves;
    run_with({});
    run_with({kSil});  // wiping the fresh picture changes nothing either
    EXPECT_EQ(storage_.saves, saves);
    EXPECT_EQ(run_with({nullptr}), coloured);
}

TEST_F(StoredRunsTest, ARecordOfAnotherPictureOrDamagedIsNotBroughtBack) {
    const Rows fresh = run_with({});
    run_with({kPickRed, kLeft});
    ASSERT_EQ(storage_.records.size(), 1u);
    // A record whose bytes are sound but name another picture's identity.
    ColouringRecord other = record_of(1);
    storage_.records.begin()->second = colourings::write_record(other);
    EXPECT_EQ(run_with({nullptr}), fresh);
    storage_.records.begin()->second.assign(10, 0);
    EXPECT_EQ(run_with({nullptr}), fresh);
}

TEST_F(StoredRunsTest, AFailureToKeepIsToldOnceAndTheRunGoesOn) {
    storage_.failure = "the disk is full";
    run_with({kPickRed, kLeft});
    storage_.failure = "the disk is full";
    run_with({kPickRed, kLeft});
    const auto& notices = screen().notices();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "colourings are not being kept: the disk is full"), 2)
        << "once in each run";
}

// A picture file far larger than any picture (its bytes after the picture
// are never read by the program) is coloured as ever, but not kept: said
// once, not silently.
TEST_F(StoredRunsTest, APictureTooLargeToKeepIsSaidOnce) {
    std::vector<std::uint8_t> bytes = support::read_bytes(path("default.sdf"));
    bytes.resize(bytes.size() + (17u << 20), 0);
    support::write_bytes(path("default.sdf"), bytes);
    const Rows coloured = run_with({kPickRed, kLeft, kRight});
    EXPECT_TRUE(storage_.records.empty());
    const auto& notices = screen().notices();
    EXPECT_EQ(std::count(notices.begin(), notices.end(),
                         "colourings are not being kept: the picture default.sdf is too large for its colouring to be kept"),
              1);
    EXPECT_NE(coloured, run_with({}));
}

// No descriptor left to read the picture file with: said, not silent.
TEST_F(StoredRunsTest, NoFileDescriptorLeftIsSaid) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::HeadlessBackend told;
        platform::set_backend(&told);
        // The undefined-behaviour sanitizer checks a call's object type with
        // a pipe of its own the first time it sees it; with no descriptor
        // left it could not, so the backend is called once before.
        (void)platform::backend()->full_screen();
        const int lowest_free = ::dup(0);
        ::close(lowest_free);
        const rlimit none_left{static_cast<rlim_t>(lowest_free), static_cast<rlim_t>(lowest_free)};
        setrlimit(RLIMIT_NOFILE, &none_left);
        colourings::colouring_store().picture_drawn(path("default.sdf"));
        const auto& notices = told.notices();
        const bool said = notices.size() == 1 && notices[0].find("too many files are open") != std::string::npos;
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// ------------------------------------------------------------ the folder

class FolderStorageTest : public ::testing::Test {
protected:
    std::string folder() const { return dir_.file("state/pembol"); }
    // The files in the folder but the store's own two (the forget's marker
    // and the windows' picture locks).
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(folder())) {
            const std::string name = e.path().filename().string();
            if (name != colourings::kForgetMarker && name != colourings::kOpenPictures) n.push_back(name);
        }
        std::sort(n.begin(), n.end());
        return n;
    }
    support::TempDir dir_;
};

// A record's head (named `name`, last coloured at `when`) padded to `size`
// bytes: what the budget goes by, at the size that fills it.
std::vector<std::uint8_t> padded_record(const std::string& name, std::uint64_t when, std::size_t size) {
    ColouringRecord r = record_of(1);
    r.picture.name = name;
    r.coloured_at = when;
    std::vector<std::uint8_t> bytes = colourings::write_record(r);
    bytes.resize(size, 0);
    return bytes;
}

std::uint64_t coloured_at_of(const std::string& path) {
    const std::vector<std::uint8_t> bytes = support::read_bytes(path);
    const std::optional<colourings::RecordHead> head = colourings::read_record_head(bytes.data(), bytes.size());
    return head ? head->coloured_at : 0;
}

void set_file_time(const std::string& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(FolderStorageTest, WritesWholeFilesAndReadsThemBack) {
    colourings::FolderStorage storage(folder());
    std::string error;
    EXPECT_FALSE(storage.load("0123", error));
    EXPECT_EQ(error, "");
    storage.save("0123", {1, 2, 3});
    storage.save("0123", {4, 5});  // the newer replaces the older
    storage.save("4567", {6});
    storage.flush();
    EXPECT_EQ(names(), (std::vector<std::string>{"0123.colouring", "4567.colouring"}));
    EXPECT_EQ(storage.load("0123", error), (std::vector<std::uint8_t>{4, 5}));
    EXPECT_EQ(storage.take_failure(), "");
    struct stat st;
    ASSERT_EQ(stat(folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FolderStorageTest, ReadsOnlyRegularFilesOfARecordsSize) {
    colourings::FolderStorage storage(folder());
    fs::create_directories(folder() + "/folder.colouring");
    ASSERT_EQ(mkfifo((folder() + "/fifo.colouring").c_str(), 0600), 0);
    support::write_bytes(folder() + "/large.colouring", std::vector<std::uint8_t>(colourings::kRecordMaxBytes + 1));
    for (const char* key : {"folder", "fifo", "large"}) {
        std::string error;
        EXPECT_FALSE(storage.load(key, error)) << key;
        EXPECT_NE(error, "") << key;
    }
}

TEST_F(FolderStorageTest, StaysWithinItsBudgetDroppingTheLeastRecentlyColouredFirst) {
    colourings::FolderStorage storage(folder());
    // What killed writes left: an old one is litter, a new one may be another
    // pembol's write in progress, and a file that is not ours stays.
    fs::create_directories(folder());
    support::write_text(folder() + "/.x.colouring.1.tmp", "old");
    support::write_text(folder() + "/.y.colouring.2.tmp", "new");
    support::write_text(folder() + "/.notes.tmp", "not ours");
    set_file_time(folder() + "/.x.colouring.1.tmp", time(nullptr) - 7200);
    set_file_time(folder() + "/.notes.tmp", time(nullptr) - 7200);
    // Three fit. The time in each record decides, not the order of writing.
    const std::size_t big = colourings::kStoreBudget / 4 + 1;
    const std::pair<const char*, std::uint64_t> written[] = {{"a", 50}, {"b", 10}, {"c", 40}, {"d", 30}, {"e", 20}};
    for (const auto& [key, when] : written) {
        storage.save(key, padded_record(key, when, big));
        storage.flush();
    }
    // b (10) went when d came; d (30) when e came, which stays as the newest written.
    EXPECT_EQ(names(), (std::vector<std::string>{".notes.tmp", ".y.colouring.2.tmp", "a.colouring", "c.colouring",
                                                 "e.colouring"}));
}

// The clock was set back: the records kept before are dated (in themselves and
// as files) in what is now the future. A colouring made now is still the
// newest, and the oldest of those goes first.
TEST_F(FolderStorageTest, AClockSetBackKeepsTheColouringJustMade) {
    colourings::FolderStorage storage(folder());
    fs::create_directories(folder());
    const std::time_t future = time(nullptr) + 10 * 365 * 86400;
    const std::size_t big = colourings::kStoreBudget / 4 + 1;
    for (int k = 1; k <= 3; ++k) {
        const std::string path = folder() + "/f" + std::to_string(k) + ".colouring";
        support::write_bytes(path, padded_record("f", static_cast<std::uint64_t>(future + k), big));
        set_file_time(path, future + k);
    }
    ColouringRecord now = record_of(2);
    now.coloured_at = static_cast<std::uint64_t>(time(nullptr));
    storage.save("now", colourings::write_record(now));
    storage.flush();
    // Dated after everything kept, and still whole.
    EXPECT_GT(coloured_at_of(folder() + "/now.colouring"), static_cast<std::uint64_t>(future + 3));
    const colourings::RecordRead back = colourings::read_record(support::read_bytes(folder() + "/now.colouring").data(),
                                                            fs::file_size(folder() + "/now.colouring"));
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(back.record->rows, now.rows);
    // Over the budget: the oldest of the future's goes, not the one just made.
    storage.save("last", padded_record("last", static_cast<std::uint64_t>(time(nullptr)), big));
    storage.flush();
    EXPECT_EQ(names(), (std::vector<std::string>{"f2.colouring", "f3.colouring", "last.colouring", "now.colouring"}));
}

// A record that is there but cannot be read is never written over nor
// removed by the budget (here a folder in its place; unreadable files as
// another user below).
TEST_F(FolderStorageTest, ARecordThatCannotBeReadIsLeftAlone) {
    colourings::FolderStorage storage(folder());
    fs::create_directories(folder() + "/k.colouring");
    std::string error;
    EXPECT_FALSE(storage.load("k", error));
    EXPECT_EQ(error, folder() + "/k.colouring is a folder, not a kept colouring");
}

// Two windows colour one picture: each keeps its own record, the second is
// told so, and the next window on the picture joins both, the newest
// colouring first for the take-backs, and then drops the one joined.
TEST_F(FolderStorageTest, TwoWindowsOnOnePictureKeepBothColourings) {
    const std::string key = "00000000000000aa";
    ColouringRecord first = record_of(3), second = record_of(1);
    first.coloured_at = 100;
    second.coloured_at = 200;
    {
        colourings::FolderStorage one(folder()), two(folder());
        std::string error;
        EXPECT_FALSE(one.load(key, error));
        EXPECT_FALSE(one.shared_with_another_window());
        EXPECT_FALSE(two.load(key, error));
        EXPECT_TRUE(two.shared_with_another_window());
        // The first window's fill is written before the second window's: each
        // writer stamps its record no earlier than the folder's newest.
        one.save(key, colourings::write_record(first));
        one.flush();
        two.save(key, colourings::write_record(second));
        two.flush();
        EXPECT_EQ(names(), (std::vector<std::string>{key + ".colouring", key + "~1.colouring"}));
    }
    colourings::FolderStorage next(folder());
    std::string error;
    const auto joined = next.load(key, error);
    ASSERT_TRUE(joined) << error;
    EXPECT_FALSE(next.shared_with_another_window());
    const colourings::RecordRead read = colourings::read_record(joined->data(), joined->size());
    ASSERT_TRUE(read.record) << read.error;
    // The history the next run gets: first undo the second window's colouring
    // (painted(1)), its start, then the first window's (painted(3)).
    History h;
    Rows shown = painted(0);
    shown.resize(platform::kScreenWidth * platform::kScreenHeight, 15);
    h.at_click_wait(shown.data());
    ASSERT_TRUE(h.bring_back(read.record->rows, read.record->steps));
    std::vector<Rows> seen;
    while (h.undo(shown.data())) seen.emplace_back(shown.begin(), shown.begin() + kPictureBytes);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], painted(1));
    EXPECT_EQ(seen[1], painted(0));
    EXPECT_EQ(seen[2], painted(3));
    // Written joined, the second window's record goes.
    next.save(key, *joined);
    next.flush();
    EXPECT_EQ(names(), std::vector<std::string>{key + ".colouring"});
}

// A forget while a window is open: what that window coloured before it is
// not written again, and what it colours after a picture is drawn anew is.
TEST_F(FolderStorageTest, AForgetWhileAWindowIsOpenIsNotUndone) {
    colourings::FolderStorage storage(folder());
    std::string error;
    EXPECT_FALSE(storage.load("k", error));
    storage.save("k", colourings::write_record(record_of(2)));
    storage.flush();
    EXPECT_EQ(colourings::forget_colourings(folder()).removed, 1);
    storage.save("k", colourings::write_record(record_of(3)));  // the next fill of that colouring
    storage.flush();
    EXPECT_EQ(names(), std::vector<std::string>{});
    EXPECT_FALSE(storage.load("k", error));  // the picture drawn again, fresh
    storage.save("k", colourings::write_record(record_of(1)));
    storage.flush();
    EXPECT_EQ(names(), std::vector<std::string>{"k.colouring"});
}

// A write that fails on the writer's thread is told when it fails, without
// waiting for the next record (here a file size limit: the disk "full").
TEST_F(FolderStorageTest, AFailedWriteIsToldWhenItFails) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        static std::string told;
        static std::mutex lock;
        colourings::FolderStorage storage(folder());
        storage.on_failure([](const std::string& why) {
            const std::lock_guard<std::mutex> hold(lock);
            told = why;
        });
        const rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
        storage.save("k", colourings::write_record(record_of(20)));
        storage.flush();
        const std::lock_guard<std::mutex> hold(lock);
        _exit(told.find("File too large") != std::string::npos && storage.take_failure().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// The writer is stopped for good at the end, after the writes waiting.
TEST_F(FolderStorageTest, TheEndWritesWhatIsWaiting) {
    {
        colourings::FolderStorage storage(folder());
        for (const char* key : {"a", "b", "c"}) storage.save(key, colourings::write_record(record_of(2)));
        EXPECT_TRUE(storage.finish(colourings::kEndWaitMs));
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a.colouring", "b.colouring", "c.colouring"}));
}

TEST_F(FolderStorageTest, AFolderThatCannotBeMadeIsAFailureAndNothingIsWritten) {
    support::write_text(dir_.file("state"), "a file in the way");
    colourings::FolderStorage storage(folder());
    storage.save("a", {1});
    storage.flush();
    EXPECT_NE(storage.take_failure(), "");
    EXPECT_EQ(storage.take_failure(), "") << "told once";
    EXPECT_EQ(support::read_file(dir_.file("state")), "a file in the way");
}

TEST_F(FolderStorageTest, ForgettingRemovesRecordsAndUnfinishedWritesOnly) {
    fs::create_directories(folder());
    support::write_text(dir_.file("elsewhere"), "not in the folder");
    for (const char* name : {"a.colouring", "b.colouring", ".a.colouring.77.tmp", "notes.txt", ".notes.tmp"})
        support::write_text(folder() + "/" + name, "x");
    // A link named as a record goes, what it points to stays.
    fs::create_symlink(dir_.file("elsewhere"), folder() + "/c.colouring");
    const colourings::Forgotten forgotten = colourings::forget_colourings(folder());
    EXPECT_EQ(forgotten.removed, 3);
    EXPECT_EQ(forgotten.error, "");
    EXPECT_EQ(names(), (std::vector<std::string>{".notes.tmp", "notes.txt"}));
    EXPECT_EQ(support::read_file(dir_.file("elsewhere")), "not in the folder");
    // A folder named as a record is not a record: it stays, and that is said.
    fs::create_directories(folder() + "/d.colouring");
    EXPECT_EQ(colourings::forget_colourings(folder()).error,
              folder() + "/d.colouring is a folder, not a kept colouring: it is left as it is");
    EXPECT_EQ(colourings::forget_colourings(dir_.file("nowhere")).removed, 0);
}

TEST(StateFolder, FollowsXdgStateHomeElseTheHome) {
    const char* saved_state = std::getenv("XDG_STATE_HOME");
    const char* saved_home = std::getenv("HOME");
    const std::string state = saved_state ? saved_state : "", home = saved_home ? saved_home : "";
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(colourings::state_folder(), "/var/state/pembol");
    setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored, as the basedir rules say
    EXPECT_EQ(colourings::state_folder(), "/home/someone/.local/state/pembol");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(colourings::state_folder(), "/home/someone/.local/state/pembol");
    if (saved_state) setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (saved_home) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
