// pembol on the desktop: the colouring book in an SDL2 window.
#include "PEMBOL.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    platform::set_backend(platform::sdl_backend());
    return pembol_main();
}
