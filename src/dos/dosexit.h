// Ending the program with an exit code. Whoever runs the program inside a
// longer-lived process (the tests, the picture tool, a backend that starts the
// program afresh) catches its end instead: while a CatchExit lives, the exit
// path throws ProgramEnded with the code rather than ending the process.
//
//   platform::CatchExit catching;
//   try { pembol_main(); } catch (const platform::ProgramEnded& e) { ... e.code ... }
//
// Without a catch, the handler put in ends the program its own way (the
// browser's app: the page is told, the program's stack given up); without
// one either, the process ends.
#pragma once

[[noreturn]] void dos_exit(int code);

using ExitHandler = void (*)(int code);  // must not return
void set_exit_handler(ExitHandler handler);  // nullptr: end the process

namespace platform {

struct ProgramEnded {
    int code;
};

// No handler put in (a CatchExit that lives stays in force).
void dosexit_reset();

// Catches nest: the outermost one to go lets the exit path end the process again.
class CatchExit {
public:
    CatchExit();
    ~CatchExit();
    CatchExit(const CatchExit&) = delete;
    CatchExit& operator=(const CatchExit&) = delete;
};

}  // namespace platform
