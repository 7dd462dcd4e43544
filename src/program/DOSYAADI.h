// The picture file list of the chooser.
#pragma once

#include <cstdint>

// Lists the picture files ("*.sdf") from entry `ilk` on, nine rows from y 245,
// recounts disdosya and puts the selected name (entry `secim`) into fit. A
// name longer than the list box is written cut at its edge.
void dosyaadi(std::int16_t ilk, std::int16_t secim);

// Writes at most `chars` characters of `text` (no more than a file name holds)
// at (left, top): a name cut at the edge of the box it is written in.
void outtext_cut(int left, int top, const char* text, int chars);
