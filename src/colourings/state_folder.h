// The desktop's store of colourings: one file per picture in the user's state
// folder ($XDG_STATE_HOME/pembol, else ~/.local/state/pembol), each written
// whole into a temporary file in the same folder, flushed to the disk and
// renamed into place, so a crash or a power cut leaves the old record or the
// new one, never half of one.
//
// The window never waits for the disk: records are written on a thread of
// their own (a newer record of the same picture replaces one not yet written),
// and loading a picture's record takes the newest one still on its way to the
// disk from memory. Where no thread can be started, records are written as
// they come, on the caller's thread, and that is said once. At the end the
// writes still waiting are given a few seconds; what is not written by then
// is named on standard error.
//
// Two windows on one picture: each window holds a lock for the picture it
// colours (a byte of ".open" in the folder, released when it draws another
// picture or ends). The first has the picture's record; a second one, finding
// the picture taken, keeps its colouring in a record of its own beside it
// ("<key>~1.colouring", ...). The next window that takes the picture first
// joins every record of it that no window holds into one history, newest
// colouring last, and the records joined go once the joined one is written.
//
// `pembol --forget` (forget_colourings) marks the folder before it removes the
// records (the ".forgotten" file gets new content, under a lock that every
// write takes too), so that a window still open writes nothing of a colouring
// begun before the forget.
//
// The files together stay under kStoreBudget: after each write the records
// last coloured longest ago go first, by the time in each record (which never
// goes back, also when the clock does), never by the file's time. A record
// that cannot be read is never removed or overwritten.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "colourings/colouring_store.h"

namespace colourings {

// The records of all pictures together are kept under this many bytes.
constexpr std::size_t kStoreBudget = 32u << 20;
// A record's file name: its key and this ending.
constexpr const char* kRecordFileEnding = ".colouring";
// The file a forget changes, and the file of the windows' picture locks.
constexpr const char* kForgetMarker = ".forgotten";
constexpr const char* kOpenPictures = ".open";
// How many windows may colour one picture at once, each with its record.
constexpr int kWindowsPerPicture = 8;
// How long the end waits for the writes still waiting.
constexpr int kEndWaitMs = 5000;

// $XDG_STATE_HOME/pembol when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/pembol.
std::string state_folder();

class FolderStorage : public ColouringStorage {
public:
    explicit FolderStorage(std::string folder);
    // finish(kEndWaitMs).
    ~FolderStorage() override;
    FolderStorage(const FolderStorage&) = delete;
    FolderStorage& operator=(const FolderStorage&) = delete;

    std::optional<std::vector<std::uint8_t>> load(const std::string& key, std::string& error) override;
    void save(const std::string& key, std::vector<std::uint8_t> bytes) override;
    std::string take_failure() override;
    void on_failure(FailureListener listener) override;
    bool shared_with_another_window() const override { return slot_ > 0; }

    // Waits until every record handed to save is written (or failed).
    void flush();
    // Waits at most `limit_ms` for the records still waiting, then stops the
    // writer. False when some were not written: each is named on standard
    // error, and left to the writer for as long as the process lasts.
    bool finish(int limit_ms);

    const std::string& folder() const { return folder_; }

    struct Shared;

private:
    // Takes the lock of the picture `key` for this window (and lets go of the
    // last picture's): the slot whose record this window writes.
    void take_picture(const std::string& key);

    std::string folder_;
    bool folder_usable_ = false;  // made and writable, as far as the main thread knows
    std::shared_ptr<Shared> shared_;
    std::thread writer_;
    int open_pictures_ = -1;  // ".open", where this window's picture lock is
    std::string locked_;      // the picture locked, and the slot taken (0: the first window)
    int slot_ = 0;
};

struct Forgotten {
    int removed = 0;      // record files removed
    std::string error;    // why some could not be removed (empty: none left)
};
// Marks the folder as forgotten for the windows still open, then removes
// every record (a link named as one too, never what it points to) and every
// temporary file of an unfinished write of ours; other files stay. A missing
// folder has nothing to forget.
Forgotten forget_colourings(const std::string& folder);

}  // namespace colourings
