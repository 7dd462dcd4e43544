// Stand-in for the DOS file services: streams opened through here are tracked,
// so that the program can close every stream it opened in one call at the end.
#pragma once

#include <cstdio>

std::FILE* dos_fopen(const char* name, const char* mode);
int dos_fclose(std::FILE* stream);
// Closes every stream opened with dos_fopen; returns how many were closed.
int dos_fcloseall();
// How many streams opened with dos_fopen are still open.
int dos_open_stream_count();

namespace platform {
// The name the last stream was opened with (empty before the first); the
// platform layer names a kept picture after it.
const char* last_opened_file();
void dosfile_reset();
// Called with the name and errno whenever dos_fopen fails (nullptr: nobody).
// The launcher tells the user there which file was missing and what to do.
using OpenFailureHandler = void (*)(const char* name, int error_number);
void set_open_failure_handler(OpenFailureHandler handler);
}  // namespace platform
