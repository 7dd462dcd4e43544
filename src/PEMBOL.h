// The colouring book: start-up, the colouring screen with its colour bar and
// click loop, the picture chooser, the preview, and the clear and rectangle helpers.
#pragma once

// The program: graphics on, the start-up picture, the click loop, graphics off.
// Returns 0 after the quit button; the failures end the program with their codes.
int pembol_main();

void resimciz(const char* fil);
void menucizimi();
void isle();
