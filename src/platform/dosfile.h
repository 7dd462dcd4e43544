// Stand-in for the DOS file services: streams opened through here are tracked,
// so that the program can close every stream it opened in one call at the end.
#pragma once

#include <cstdio>

// Opens a regular file (or a link to one); anything else (a folder, a FIFO, a
// device) fails like a missing file, with errno set.
std::FILE* dos_fopen(const char* name, const char* mode);
int dos_fclose(std::FILE* stream);
// Closes every stream opened with dos_fopen; returns how many were closed.
int dos_fcloseall();
// How many streams opened with dos_fopen are still open.
int dos_open_stream_count();
