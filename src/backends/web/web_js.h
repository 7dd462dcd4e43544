// The page's side of the browser backend: functions of web_library.js.
#pragma once

#include <cstdint>

extern "C" {
// Makes the canvas ready for frames; 0 when the page has none.
int pembol_js_open(const char* title);
void pembol_js_close();
// Puts 640 x 480 RGBA pixels on the canvas.
void pembol_js_present(const std::uint32_t* rgba);
// Takes the oldest queued input event into fields (kind, x, y, buttons, BIOS
// key code, command, repeat); 0 when the queue is empty.
int pembol_js_take(int* fields);
// Gives the browser its turn until an input event is queued, or ms passed
// when ms is not negative (the keyboard's repeat and scanning); a wait
// without a time limit sets no timer at all.
void pembol_js_wait(int ms);
void pembol_js_cursor(int visible);
// The program placed the pointer at screen pixel (x, y): the page draws it there in keyboard mode.
void pembol_js_pointer(int x, int y);
// The program has ended with this exit code.
void pembol_js_ended(int code);
// A one-line notice for the page's status line.
void pembol_js_notice(const char* text);
// Whether the page is in full screen (1) or not (0); switching it; leaving it.
int pembol_js_full_screen();
void pembol_js_toggle_full_screen();
void pembol_js_leave_full_screen();
// Says on the page's console that a value from the page was refused.
void pembol_js_refused(const char* text);
// Offers the bytes to the user as a download named `name`.
void pembol_js_download(const char* name, const std::uint8_t* bytes, int size);
// Keeps a colouring's record under `key` in the browser's storage (IndexedDB),
// in place of the one there; the page writes it after this call returns.
void pembol_js_keep_colouring(const char* key, const std::uint8_t* bytes, int size);
}
