// The store of colourings: identifying the picture, bringing its colouring
// back into the history, and keeping the history as it changes.
#include "colourings/colouring_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>

#include "colourings/history.h"
#include "files/small_file.h"
#include "dos/backend.h"
#include "language/words.h"

namespace colourings {

using files::read_small_file;
using platform::Backend;
using platform::backend;

namespace {

// No picture file the program can draw comes near this; a bigger one is not
// kept (its colouring still works, it is just not stored).
constexpr std::size_t kPictureFileLimit = 16u << 20;

void say_on_stderr(const std::string& line) {
    std::fprintf(stderr, "pembol: %s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

const char* const kColouringWaitingNotice = N_("Ctrl+Z brings back your colouring");
const char* const kSharedPictureNotice = N_("this picture is open in another window too: both colourings are kept");

void ColouringStore::use(ColouringStorage* storage) {
    storage_ = storage;
    window_thread_ = std::this_thread::get_id();
    picture_.reset();
    if (storage_ != nullptr)
        storage_->on_failure([](const std::string& why) { colouring_store().report_failure(why); });
}

void ColouringStore::reset() {
    picture_.reset();
    left_alone_ = false;
    failure_told_ = false;
}

void ColouringStore::report_failure(const std::string& why) {
    if (why.empty() || failure_told_.exchange(true)) return;
    const std::string line = language::format(_("colourings are not being kept: %s"), why.c_str());
    say_on_stderr(line);
    // The storage's writer tells its failures from a thread of its own, where
    // the notice can only be posted.
    if (Backend* b = backend()) {
        if (std::this_thread::get_id() == window_thread_) b->show_notice(line);
        else b->post_notice(line);
    }
}

void ColouringStore::picture_drawn(const std::string& file) {
    picture_.reset();
    left_alone_ = false;
    if (storage_ == nullptr || file.empty()) return;
    try {
        report_failure(storage_->take_failure());
        std::vector<std::uint8_t> bytes;
        std::string error;
        int error_number = 0;
        if (!read_small_file(file, kPictureFileLimit, bytes, error, error_number)) {
            const std::string name = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
            if (error_number == 0 && error == _("too large"))
                report_failure(language::format(_("the picture %s is too large for its colouring to be kept"), name.c_str()));
            else if (error_number == EMFILE || error_number == ENFILE)
                report_failure(_("too many files are open"));
            else if (error_number == ENOMEM)
                report_failure(_("there is not enough memory"));
            return;
        }
        picture_ = identify_picture(file, bytes.data(), bytes.size());
        kept_revision_ = history().revision();
        bring_back_kept();
        // Said last, over the notice of a colouring waiting: it is the news.
        if (storage_->shared_with_another_window())
            if (Backend* b = backend()) b->show_notice(_(kSharedPictureNotice));
    } catch (const std::bad_alloc&) {
        report_failure(_("there is not enough memory"));
    }
}

void ColouringStore::bring_back_kept() {
    std::string error;
    const std::optional<std::vector<std::uint8_t>> kept = storage_->load(record_key(*picture_), error);
    report_failure(storage_->take_failure());
    if (!kept) {
        if (!error.empty()) {
            // Not read, but perhaps sound (another user's, say): it stays as it is.
            left_alone_ = true;
            // TRANSLATORS: the second %s is the system's reason, such as "Permission denied".
            say_on_stderr(language::format(_("the kept colouring of %s cannot be read (%s): it is left as it is, and "
                                             "this colouring is not kept"),
                                           picture_->name.c_str(), error.c_str()));
            if (Backend* b = backend()) b->show_notice(_("the kept colouring cannot be read: this one is not kept"));
        }
        return;
    }
    RecordRead read = read_record(kept->data(), kept->size());
    if (!read.record) {
        // TRANSLATORS: the second %s says what the kept colouring is: "cut short", "damaged (a step)".
        say_on_stderr(language::format(_("the kept colouring of %s is ignored: it is %s"), picture_->name.c_str(),
                                       read.error.c_str()));
        return;
    }
    // Another picture whose record has the same name: not this one's.
    if (!(read.record->picture == *picture_)) return;
    history().bring_back(read.record->rows, std::move(read.record->steps));
    if (history().colouring_waiting())
        if (Backend* b = backend()) b->show_notice(_(kColouringWaitingNotice));
}

void ColouringStore::keep_up() {
    if (storage_ == nullptr) return;
    try {
        keep_up_now();
    } catch (const std::bad_alloc&) {
        report_failure(_("there is not enough memory"));
    }
}

void ColouringStore::keep_up_now() {
    if (picture_ && !left_alone_ && history().on_colouring_screen() && history().has_start() &&
        history().revision() != kept_revision_) {
        kept_revision_ = history().revision();
        storage_->save(record_key(*picture_), write_record(*picture_, history().state(), history().steps_in_effect(),
                                                           static_cast<std::uint64_t>(std::time(nullptr))));
    }
    report_failure(storage_->take_failure());
}

ColouringStore& colouring_store() {
    static ColouringStore the_store;
    return the_store;
}

}  // namespace colourings
