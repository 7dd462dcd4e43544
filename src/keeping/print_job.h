// Printing on the desktop: the picture rows as shown (640 x 400, clean or
// coloured) on one landscape sheet of a PDF (printing/book_pdf.h), titled
// after the picture, handed to the system's default printer through CUPS;
// where there is none, or it refuses the job, the PDF goes beside the kept
// pictures instead (<pictures>/pembol/<picture>-<time>.pdf, never over a file).
//
// The work is done in a child process of its own: the window never waits for
// the PDF or the print server, and a job being handed over is finished even
// when the window is closed or the program is ended meanwhile. How it ended
// comes back to the window's title through the backend's posted notice
// ("printed on <printer>", "saved as <path>", or why it could not), and a
// failure is written to standard error too. One job is handed over at a
// time: Ctrl+P meanwhile says so and does nothing, and the same picture
// printed again within seconds of its job's start is "already printed" (a
// child mashing the key gets one sheet). The child is in a process group of
// its own, so a terminal's Ctrl+C or hang-up reaches only the window, and it
// ends at the job's deadline however slowly the print server answers.
#pragma once

#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

#include "printing/book_pdf.h"

namespace keeping {

// What one print needs, taken from the screen when it is asked for.
struct PrintJob {
    std::vector<std::uint8_t> rows;  // 640 x 400 colour indexes: the picture rows as shown
    std::string picture_file;        // the picture's file, which names the sheet
    std::string folder;              // where the PDF goes without a printer
    std::string base;                // its name there, before any "-2" and ".pdf"
};

// How a job ended.
struct PrintOutcome {
    bool ok = false;     // printed, or saved where there is no printer
    std::string notice;  // for the window's title
    std::string error;   // for standard error: what went wrong (empty when nothing did)
};

// The job for the frame's picture rows, named like a kept picture (keep.h)
// after `picture_file` and the local time `when`, for <pictures>/pembol.
PrintJob print_job_for(const std::uint8_t* frame, const std::string& picture_file, std::time_t when);

// The paper of the user's locale (LC_PAPER): Letter where its sheets are
// 216 mm wide, else A4.
printing::Paper locale_paper();

// Does the job here and now: makes the PDF and hands it to the default
// printer, or writes it into the job's folder. The child's part of a print.
PrintOutcome run_print_job(const PrintJob& job);

// Starts the job in a child process and returns at once (see above); true
// when it started, false (told in the title) when a job is still being
// handed over or no process could be started.
bool start_print_job(PrintJob job);

// True while a started job has not ended.
bool print_job_running();

// The desktop's printer for the print command (keeping/print.h): starts the
// job for the frame's picture, named after the picture file opened last.
void print_shown_picture(const std::uint8_t* frame);

}  // namespace keeping
