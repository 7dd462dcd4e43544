// pembol-sdf: makes, shows and checks the picture files of the colouring book.
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "language/words.h"

int main(int argc, char** argv) {
    language::start();
    std::vector<std::string> args(argv + 1, argv + argc);
    return psdf::run(args, std::cout, std::cerr);
}
