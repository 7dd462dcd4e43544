// The store of colourings: identifying the picture, bringing its colouring
// back into the history, and keeping the history as it changes.
#include "colourings/colouring_store.h"

#include <cstdio>

#include "colourings/history.h"
#include "files/small_file.h"
#include "dos/backend.h"

namespace platform {

namespace {

// No picture file the program can draw comes near this; a bigger one is not
// kept (its colouring still works, it is just not stored).
constexpr std::size_t kPictureFileLimit = 16u << 20;

void say_on_stderr(const std::string& line) {
    std::fprintf(stderr, "pembol: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

const char* const kColouringWaitingNotice = "Ctrl+Z brings back your colouring";

void ColouringStore::use(ColouringStorage* storage) {
    storage_ = storage;
    picture_.reset();
}

void ColouringStore::reset() {
    picture_.reset();
    failure_told_ = false;
}

void ColouringStore::report_failure(const std::string& why) {
    if (why.empty() || failure_told_) return;
    failure_told_ = true;
    say_on_stderr("colourings are not being kept: " + why);
    if (Backend* b = backend()) b->show_notice("colourings are not being kept: " + why);
}

void ColouringStore::picture_drawn(const std::string& file) {
    picture_.reset();
    if (storage_ == nullptr || file.empty()) return;
    report_failure(storage_->take_failure());
    std::vector<std::uint8_t> bytes;
    std::string error;
    int error_number = 0;
    if (!read_small_file(file, kPictureFileLimit, bytes, error, error_number)) return;
    picture_ = identify_picture(file, bytes.data(), bytes.size());
    kept_revision_ = history().revision();

    const std::optional<std::vector<std::uint8_t>> kept = storage_->load(record_key(*picture_), error);
    report_failure(storage_->take_failure());
    if (!kept) {
        if (!error.empty()) say_on_stderr("the kept colouring of " + picture_->name + " is ignored: " + error);
        return;
    }
    RecordRead read = read_record(kept->data(), kept->size());
    if (!read.record) {
        say_on_stderr("the kept colouring of " + picture_->name + " is ignored: it is " + read.error);
        return;
    }
    // Another picture whose record has the same name: not this one's.
    if (!(read.record->picture == *picture_)) return;
    history().bring_back(read.record->rows, std::move(read.record->steps));
    if (history().colouring_waiting())
        if (Backend* b = backend()) b->show_notice(kColouringWaitingNotice);
}

void ColouringStore::keep_up() {
    if (storage_ == nullptr) return;
    if (picture_ && history().on_colouring_screen() && history().has_start() &&
        history().revision() != kept_revision_) {
        kept_revision_ = history().revision();
        storage_->save(record_key(*picture_), write_record(*picture_, history().state(), history().steps_in_effect()));
    }
    report_failure(storage_->take_failure());
}

ColouringStore& colouring_store() {
    static ColouringStore the_store;
    return the_store;
}

}  // namespace platform
