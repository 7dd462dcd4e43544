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
