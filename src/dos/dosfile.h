// Stand-in for the DOS file services: streams opened through here are tracked,
// so that the program can close every stream it opened in one call at the end.
#pragma once

#include <cstdio>

// Opens a regular file (or a link to one); anything else (a folder, a FIFO, a
// device) fails like a missing file, with errno set.
std::FILE* dos_fopen(const char* name, const char* mode);
int dos_fclose(std::FILE* stream);
// Reads up to `count` bytes; returns how many it got (fewer at the end of the file).
std::size_t dos_fread(void* buffer, std::size_t count, std::FILE* stream);
// Moves to `offset` from the start of the file; 0 on success, non-zero when
// the file cannot be placed there (a negative offset).
int dos_fseek_set(std::FILE* stream, long offset);
// Moves to the end of the file.
int dos_fseek_end(std::FILE* stream);
// Closes every stream opened with dos_fopen; returns how many were closed.
int dos_fcloseall();
namespace platform {
// The name the last stream was opened with (empty before the first); the
// platform layer names a kept picture after it.
const char* last_opened_file();
// No stream recorded as the last, no open-failure handler.
void dosfile_reset();
// Called with the name and errno whenever dos_fopen fails (nullptr: nobody
// is told but the program, by the null stream). The app puts it in when it
// starts the book: the desktop tells there which file was missing and what
// to do, the browser names it on the page's status line.
using OpenFailureHandler = void (*)(const char* name, int error_number);
void set_open_failure_handler(OpenFailureHandler handler);
// Opens `name` with the open(2) flags `flags` (O_CLOEXEC added) only if it is
// a regular file or a link to one, without ever blocking on it: a descriptor,
// or -1 with errno set (EISDIR for a folder, EINVAL for a FIFO, a device or a
// socket). Every file of the user's or the program's that is read opens here:
// the program's through dos_fopen, the book's directly (a printed sheet's
// title, small files beside the pictures).
int open_regular_file(const char* name, int flags);
// How many streams opened with dos_fopen are still open (for the tests).
int dos_open_stream_count();
}  // namespace platform
