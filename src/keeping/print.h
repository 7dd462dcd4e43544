// The print command's way to a printer. The desktop app's host puts one in
// (keeping/print_job.h: the system's default printer, else a PDF beside the
// kept pictures); the browser prints through its own print dialog, so there
// none is put in, the command is not offered and Ctrl+P stays the browser's.
#pragma once

#include <cstdint>
#include <string>

namespace keeping {

// Prints the picture rows (0 to 399) of `frame`, a whole 640 x 480 frame,
// without keeping the caller waiting.
using PicturePrinter = void (*)(const std::uint8_t* frame);

// Puts in the printer; nullptr takes it out again (book::attach_host does,
// and offers the print command only with one).
void set_picture_printer(PicturePrinter printer);
// Hands the frame to the printer put in (does nothing without one).
void print_picture(const std::uint8_t* frame);

// A printed sheet's title: the description in the picture file's header,
// else the file's name without its folder and ".sdf" (sdfformat::page_title).
std::string picture_title(const std::string& picture_file);

}  // namespace keeping
