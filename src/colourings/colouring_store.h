// The store of colourings: every step of a picture's colouring is kept at once,
// per picture, outside the pictures folder, and when the same picture is drawn
// fresh again (at start-up, from the chooser, after a restart) the history gets
// the kept colouring before its fresh start, so the first undo brings it back.
//
// Which picture is shown is what the program opened last when the history
// takes its starting state: the program opens the picture file just before it
// draws it, and nothing else before it waits for the first click on it. The
// picture is known by its file's name and bytes (colouring_record.h).
//
// Where records are kept is a ColouringStorage: files in the user's state
// folder on the desktop (state_folder.h), the browser's IndexedDB on the web.
// Without one nothing is kept. A record that is damaged is ignored with one
// line on standard error (and replaced at the next fill); one that cannot be
// read at all (no permission, a folder in its place) is left as it is, and
// this picture's colouring is not kept this time, which is said. Storage that
// cannot keep records is reported once, there and in the backend's notice, at
// the fill whose record failed, and the book works on as without it; so it
// does when memory runs short.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "colourings/colouring_record.h"

namespace colourings {

class ColouringStorage {
public:
    virtual ~ColouringStorage() = default;
    // The bytes kept under `key`, or nothing: none are kept (error empty), or
    // they could not be read (error says why).
    virtual std::optional<std::vector<std::uint8_t>> load(const std::string& key, std::string& error) = 0;
    // Keeps `bytes` under `key` in place of what was there, as a whole or not
    // at all; it may finish after the call returns.
    virtual void save(const std::string& key, std::vector<std::uint8_t> bytes) = 0;
    // Why keeping failed since the last call (empty when it did not).
    virtual std::string take_failure() = 0;
    // Storage that finds out about a failure later than save (on a thread of
    // its own) tells it to `listener` at once, from whatever thread it is on,
    // instead of keeping it for take_failure.
    using FailureListener = void (*)(const std::string& why);
    virtual void on_failure(FailureListener /*listener*/) {}
    // True when the picture loaded last is open in another window as well.
    virtual bool shared_with_another_window() const { return false; }
};

// The notice shown when a fresh picture has a kept colouring waiting.
extern const char* const kColouringWaitingNotice;
// The notice shown when the picture drawn is being coloured in another window.
extern const char* const kSharedPictureNotice;

class ColouringStore {
public:
    // Where records go from now on (nullptr: nowhere). Not owned.
    void use(ColouringStorage* storage);
    ColouringStorage* storage() const { return storage_; }
    // The history took the starting state of a freshly drawn picture, from the
    // file `file`: brings back the colouring kept for it, if any.
    void picture_drawn(const std::string& file);
    // Keeps the history's colouring when it changed since it was last kept.
    void keep_up();
    // No picture shown, nothing reported yet; the storage stays.
    void reset();

    // Tells why keeping failed, once until reset: on standard error and in
    // the backend's notice. Any thread may call it.
    void report_failure(const std::string& why);

private:
    void keep_up_now();
    void bring_back_kept();

    ColouringStorage* storage_ = nullptr;
    std::optional<PictureIdentity> picture_;
    std::uint64_t kept_revision_ = 0;
    bool left_alone_ = false;  // the picture's record cannot be read: it is not written over
    std::atomic<bool> failure_told_{false};
    std::thread::id window_thread_;  // the thread the store is used on
};

// The store of the running program, fed through the device's hooks and the
// command path (features.cpp, commands.cpp).
ColouringStore& colouring_store();

}  // namespace colourings
