// The colouring book: start-up, the colouring screen with its colour bar and
// click loop, the picture chooser, the preview, and the clear and rectangle helpers.
#pragma once

#include <cstdint>

// The program: graphics on, the start-up picture, the click loop, graphics off.
// Returns 0 after the quit button; the failures end the program with their codes.
int pembol_main();

void resimciz(const char* fil);
void menucizimi();
void isle();

// The picture chooser: runs until its return button is clicked, leaving the
// selection in fit; and one list update for the click in x, y.
void parsec3();
void resimsec();

// Preview and helpers.
void cerceve2(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_);
void temiz(std::int16_t sol_, std::int16_t ust_, std::int16_t sag_, std::int16_t alt_);
void ornekciz();
