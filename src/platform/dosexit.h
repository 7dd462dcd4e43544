// Ending the program with an exit code. Tests put in a handler that unwinds
// instead, so that a program ending in the middle of a test is seen by the test.
#pragma once

[[noreturn]] void dos_exit(int code);

using ExitHandler = void (*)(int code);  // must not return
void set_exit_handler(ExitHandler handler);  // nullptr: end the process
