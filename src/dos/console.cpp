// The text console. Output is written through to standard output at once; while
// graphics mode is on it is also drawn on the graphics screen at the console
// cursor, which starts at the top left.
#include "dos/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "dos/input.h"
#include "dos/keyboard.h"
#include "format/font8x8.h"
#include "dos/frame.h"
#include "dos/graphics.h"

namespace {

int g_column = 0, g_row = 0;  // console cursor, in 8 x 8 character cells
constexpr int kColumns = platform::kScreenWidth / sdfformat::kFontWidth;
constexpr int kRows = platform::kScreenHeight / sdfformat::kFontHeight;

void put_on_screen(const char* text) {
    char one[2] = {0, 0};
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') { g_column = 0; ++g_row; continue; }
        if (*p == '\r') { g_column = 0; continue; }
        if (g_column >= kColumns) { g_column = 0; ++g_row; }
        if (g_row >= kRows) g_row = kRows - 1;  // the last line is written over
        one[0] = *p;
        platform::draw_text(g_column * sdfformat::kFontWidth, g_row * sdfformat::kFontHeight, one, WHITE);
        ++g_column;
    }
}

int terminal_key() {
    if (!isatty(STDIN_FILENO)) return 0;
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t got = read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? c : 0;
}

}  // namespace

void con_printf(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, stdout);
    std::fflush(stdout);
    if (platform::graphics_on()) put_on_screen(text);
}

int con_getch() {
    if (!platform::graphics_on()) return terminal_key();
    for (;;) {
        if (kbd_key_waiting()) return platform::keyboard_take_waiting() & 0xFF;
        // Closing the window (or a signal) here counts as the key, so the
        // failure path that is waiting goes on to its own exit code.
        if (platform::input_quit_requested()) return 0;
        platform::input_wait();
    }
}

namespace platform {
void console_reset() {
    g_column = 0;
    g_row = 0;
}
}  // namespace platform
