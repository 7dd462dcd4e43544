// A file that is written unseen and appears under its name only once it is
// complete: an unnamed file in the target's folder (O_TMPFILE) where the file
// system has them, else a hidden temporary name beside the target, removed on
// every failure and on every signal that ends a process and can be caught
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGABRT, SIGSEGV, SIGALRM,
// SIGUSR1, SIGXCPU ...; a handler the process had for one of them, a
// sanitizer's or crash reporter's too, is called afterwards as before;
// without one the signal ends the process as by default). Nothing is left by a SIGKILL of an unnamed file; the hidden names
// a SIGKILL leaves (ours by their pattern, and an hour old) are removed by the
// next file started in the same folder. It is then put in place either over a file (replace)
// or under a name that must still be free (place_new), so the same writer
// serves an output that is replaced (the picture tool's) and one that must
// never overwrite anything (a kept picture).
//
// Errors are returned as errno values, not thrown, so that any caller can
// word them its own way.
#pragma once

#include <sys/types.h>

#include <string>

namespace pending {

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // discards the file unless it was put in place
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Starts a file in `folder`, to be named `name` there in the end, with
    // the permission bits `mode` (the umask applies). `unnamed` false skips
    // O_TMPFILE and uses a hidden temporary name at once. Returns 0 or errno.
    int open(const std::string& folder, const std::string& name, mode_t mode, bool unnamed = true);

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Whether the file is unnamed until it is put in place (else it has a
    // hidden temporary name in its folder, hidden_path()).
    bool unnamed() const { return unnamed_; }
    const std::string& hidden_path() const { return hidden_; }

    // Flushes the file to the disc and puts it in place as `folder/name`,
    // over whatever file has that name. Returns 0 or errno.
    int replace();
    // The same, only if no file has that name yet: EEXIST when one has, and
    // the pending file is kept for another try with another `name`.
    int place_new(const std::string& name);
    // Closes and removes the file if it is not in place yet.
    void discard();

private:
    int sync();
    std::string folder_, name_, hidden_;
    int fd_ = -1;
    bool unnamed_ = false, placed_ = false;
};

// The hidden temporary name for `name` in a folder: ".NAME.tmp-XXXXXX", with
// NAME cut so that the whole stays within the longest name a folder may hold
// (255 bytes), however long the final name is.
std::string hidden_pattern(const std::string& name);

// Whether a name in a folder is one of our hidden temporary names.
bool is_hidden_name(const std::string& name);

// A hidden temporary name is litter once it is this old: no write goes on
// for so long without writing.
constexpr int kStaleHiddenSeconds = 3600;

// Removes our hidden temporary files in `folder` (regular files of this user
// named by hidden_pattern) not written to for kStaleHiddenSeconds: what a
// killed run left behind.
void remove_stale_hidden(const std::string& folder);

}  // namespace pending
