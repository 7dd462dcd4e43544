// The picture file list of the chooser.
#pragma once

#include <cstdint>

// Lists the picture files ("*.sdf") from entry `ilk` on, nine rows from y 245,
// recounts disdosya and puts the selected name (entry `secim`) into fit.
void dosyaadi(std::int16_t ilk, std::uint8_t secim);
