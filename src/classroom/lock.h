// The classroom lock (pembol --kiosk, and the page's "Lock for the
// classroom"): the book stays in front of the class. While it is on, a
// closed window, leaving full screen (Esc, F11, Alt+Enter) and a click on
// the quit button CIK are kept from the program; a grown-up ends the book by
// holding CIK down for kHoldMs (the notices count down while it is held), or
// with the end_book command (Ctrl+Alt+Shift+Q). Keeping, printing and the
// chooser work as ever. The program's own quit is reached unchanged: the
// lock only decides which events reach it, and asks for the end the way a
// closed window does.
#pragma once

#include <cstdint>

namespace classroom {

// How long CIK is held down to end the book.
constexpr int kHoldMs = 3000;

// Subscribes the lock to the device's hooks (once; it starts off).
void attach_classroom_lock();

void lock_classroom();
void unlock_classroom();
bool classroom_locked();

// A grown-up asked for the end (the hold, or the end_book command): the
// book ends at the program's next wait, as when its window is closed.
void end_locked_book();
// True once the end was asked for that way: an end of the program that
// was not is no way out while the lock is on.
bool locked_end_granted();

}  // namespace classroom
