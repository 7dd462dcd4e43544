// The text console: messages go to standard output at once and, while graphics
// mode is on, also onto the graphics screen at the console cursor (top left),
// in white, in the 8 x 8 font. The key wait reads the window while graphics is
// on and the terminal otherwise.
#pragma once

void con_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Waits for one key press without echo. While graphics is on the key comes from
// the window, and a request to quit counts as the key. Otherwise it reads the
// terminal; when standard input is not a terminal, or has ended, it returns at once.
int con_getch();

namespace platform {
void console_reset();
}
