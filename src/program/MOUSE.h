// The pointer module: hide, show and place the pointer, and wait for one click,
// leaving its position in x and y. In keyboard mode (kontrol 2) the arrow keys
// move the pointer and Space and Enter stand for the buttons.
#pragma once

#include <cstdint>

void mouseaktif();
void mousesil();
void mousekoy(std::int16_t px, std::int16_t py);
// Waits for one click: `button` is the wanted button state (1 = left alone), or 0 for any.
void mousedon(std::int16_t button);
void tusla();

// Kept with the module, though the program itself calls none of these five.
void mousekis(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_);
void mousekistxt(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_);
void mousekoytxt(std::int16_t px, std::int16_t py);
void mousedontxt(std::int16_t button);
void tushiz();
