// The desktop's store of colourings: one file per picture in the user's state
// folder ($XDG_STATE_HOME/pembol, else ~/.local/state/pembol), each written
// whole into a temporary file in the same folder, flushed to the disk and
// renamed into place, so a crash or a power cut leaves the old record or the
// new one, never half of one. Writing happens on a thread of its own, so no
// frame waits for the disk; a newer record of the same picture replaces one
// not yet written. The files together stay under kStoreBudget: after each
// write the least recently written go first (and temporary files an hour old,
// left by a write that was killed, go too).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "colourings/colouring_store.h"

namespace platform {

// The records of all pictures together are kept under this many bytes.
constexpr std::size_t kStoreBudget = 32u << 20;
// A record's file name: its key and this ending.
constexpr const char* kRecordFileEnding = ".colouring";

// $XDG_STATE_HOME/pembol when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/pembol.
std::string state_folder();

class FolderStorage : public ColouringStorage {
public:
    explicit FolderStorage(std::string folder);
    // Writes what is still waiting to be written, then stops the writer.
    ~FolderStorage() override;

    std::optional<std::vector<std::uint8_t>> load(const std::string& key, std::string& error) override;
    void save(const std::string& key, std::vector<std::uint8_t> bytes) override;
    std::string take_failure() override;
    // Waits until every record handed to save is written (or failed).
    void flush();

    const std::string& folder() const { return folder_; }

private:
    void write_pending();
    // Writes one record; empty on success, else why not.
    std::string write_record_file(const std::string& key, const std::vector<std::uint8_t>& bytes);
    void keep_within_budget(const std::string& just_written);

    std::string folder_;
    bool folder_usable_ = false;  // made and writable, as far as the main thread knows
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::string failure_;
    std::thread writer_;
};

struct Forgotten {
    int removed = 0;      // record files removed
    std::string error;    // why some could not be removed (empty: none left)
};
// Removes every record (and any temporary file of an unfinished write) from
// the folder; a missing folder has nothing to forget.
Forgotten forget_colourings(const std::string& folder);

}  // namespace platform
