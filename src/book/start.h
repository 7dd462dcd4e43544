// The one wiring: how an app starts the book. The app says what it is (its
// backend, where colourings are kept, how the user clicks) and what it does
// for the book (keep a picture its own way, print, tell of a file not
// opened, end the program); run_book attaches the features, puts all of it
// in and runs the program. Both apps, the desktop's and the browser's, start
// the book this way only.
#pragma once

#include "scanning/scanning.h"
#include "colourings/colouring_store.h"
#include "dos/backend.h"
#include "dos/dosexit.h"
#include "dos/dosfile.h"
#include "keeping/keep.h"
#include "keeping/print.h"

namespace book {

// How the user clicks: with the pointer, with the program's keyboard mode,
// or with one switch scanning in that keyboard mode.
enum class Input { Mouse, Keyboard, Scan };

// The app, as the book needs to know it.
struct App {
    platform::Backend* backend = nullptr;           // the display, input and clock
    colourings::ColouringStorage* storage = nullptr;  // where colourings are kept; nullptr: nowhere
    Input input = Input::Mouse;
    scanning::ScanSpeed scan_speed = scanning::ScanSpeed::Medium;  // for Input::Scan
};

// What the app does for the book: one way for each service. Any left out,
// the book does without it.
struct Host {
    // Takes a kept picture its own way (a download); nullptr: kept in the
    // user's pictures folder.
    keeping::PictureTaker keep = nullptr;
    // Prints the picture shown; nullptr: there is no print command.
    keeping::PicturePrinter print = nullptr;
    // Tells the user of a file the program could not open; nullptr: only the
    // program's own screen does.
    platform::OpenFailureHandler open_failure = nullptr;
    // Ends the program its own way and does not return; nullptr: the
    // program's end ends the process.
    ExitHandler end = nullptr;
};

// Puts the host's services in (run_book does; a test may for one service).
// An `end` left out leaves the exit path as it is (a test's catch of it).
void attach_host(const Host& host);

// Attaches the book's features, puts in the app and the host, sets up the
// input (the program's keyboard mode, with its key repeat, for Keyboard and
// Scan; scanning for Scan) and runs the program from its start. The
// program's exit code, when it returns.
int run_book(const App& app, const Host& host);

}  // namespace book
