// Opening a picture file and loading its header.
#pragma once

// Opens `fil` as the current picture (closing the one open before) and loads
// its header into sdfinfo. A file that cannot be opened ends the program.
void dosyaac(const char* fil);
