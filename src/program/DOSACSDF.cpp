// Opening a picture file: the previous one is closed first, so exactly one is open.
#include "DOSACSDF.h"

#include "GLOBALS.h"
#include "dos/graphics.h"
#include "dos/console.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"

using namespace pembol;

void dosyaac(const char* fil) {
    if (ac != nullptr) {
        dos_fclose(ac);
        ac = nullptr;
    }
    // Read only: the program never writes a picture, and a picture the user
    // may not change (a read-only file or folder) must open all the same.
    ac = dos_fopen(fil, "rb");
    if (ac == nullptr) {
        con_printf("DOSYA ACILAMADI!!!");
        con_getch();
        closegraph();
        dos_exit(255);
    }
    sonkat = -1;  // the new picture is decoded from its data start
    dos_fseek_set(ac, 0);
    // A file shorter than the header leaves the fields beyond its end as the
    // previous header had them.
    dos_fread(&sdfinfo, sizeof sdfinfo, ac);
}
