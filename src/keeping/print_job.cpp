// Printing on the desktop: the PDF of the picture rows, to the default printer
// through CUPS or into the pictures folder, done by a child process.
#include "keeping/print_job.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>

#include "keeping/keep.h"
#include "files/new_file.h"
#include "keeping/print.h"
#include "dos/backend.h"
#include "dos/dosfile.h"
#include "dos/frame.h"
#include "language/words.h"

namespace keeping {

using platform::kPictureBytes;
using platform::kPictureRows;
using files::NewFile;
using files::write_new_file;
using platform::Backend;
using platform::backend;
using platform::frame;
using platform::kScreenWidth;
using platform::last_opened_file;

namespace {

// How long the print server may take to answer one request.
constexpr int kServerTimeoutMs = 30000;
// How long a whole job may take, from its start to its end, however the print
// server answers (a server that trickles its answers a byte at a time never
// lets one wait run out): past it the job's process ends.
constexpr unsigned kJobDeadlineSeconds = 60;
// The same picture printed again within this many seconds of its job's start
// is a key pressed twice, not a wish for a second sheet.
constexpr int kRepeatSeconds = 10;

// The PDF of one sheet: the picture rows with their title under them.
std::vector<std::uint8_t> sheet_pdf(const PrintJob& job, const std::string& title) {
    std::vector<std::uint8_t> pdf;
    printing::Book book(pdf, locale_paper());
    book.add_page({job.rows.data(), kScreenWidth, kPictureRows, title});
    book.finish();
    return pdf;
}

enum class Handed { NoPrinter, Printed, Refused };

// Hands the PDF to the default printer of the print server that CUPS is set
// up for (CUPS_SERVER, client.conf, else the local one), in one job.
Handed send_to_printer(const std::vector<std::uint8_t>& pdf, const std::string& title, std::string& printer,
                       std::string& why) {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kServerTimeoutMs,
                                nullptr);
    if (http == nullptr) return Handed::NoPrinter;  // no print server to be reached
    httpSetTimeout(http, kServerTimeoutMs / 1000.0, nullptr, nullptr);
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr) {
        httpClose(http);
        return Handed::NoPrinter;
    }
    printer = dest->name;
    if (dest->instance != nullptr) printer.append("/").append(dest->instance);
    bool sent = false;
    const int job = cupsCreateJob(http, dest->name, title.c_str(), dest->num_options, dest->options);
    if (job <= 0) {
        why = cupsLastErrorString();
    } else if (cupsStartDocument(http, dest->name, job, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        why = cupsLastErrorString();
        cupsCancelJob2(http, dest->name, job, 0);
    } else {
        const bool written = cupsWriteRequestData(http, reinterpret_cast<const char*>(pdf.data()), pdf.size()) ==
                             HTTP_STATUS_CONTINUE;
        if (!written) why = cupsLastErrorString();
        // A document started is finished even when cut short, so that the server is not left waiting.
        const bool finished = cupsFinishDocument(http, dest->name) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        if (written && !finished) why = cupsLastErrorString();
        sent = written && finished;
        if (!sent) cupsCancelJob2(http, dest->name, job, 0);
    }
    cupsFreeDests(1, dest);
    httpClose(http);
    return sent ? Handed::Printed : Handed::Refused;
}

// ---- the child process and the thread that waits for it

// What the parent keeps of the running job. Never freed: the waiting thread
// may still run while the process ends.
struct Running {
    std::atomic<bool> busy{false};
    // The last job that went well (or is still going): its rows' hash, its
    // picture and where its PDF would go, and when it started, to tell a key
    // pressed twice.
    std::mutex lock;
    std::uint64_t rows_hash = 0;
    std::string picture, folder;
    std::chrono::steady_clock::time_point started{};
    bool recent = false;
};
Running& running() {
    static Running* r = new Running;
    return *r;
}

// FNV-1a 64 of the rows: the same picture as shown, or another.
std::uint64_t hash_of(const std::vector<std::uint8_t>& rows) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : rows) hash = (hash ^ b) * 0x100000001b3ull;
    return hash;
}

// The notice of a print that failed for this reason.
std::string could_not_print(const std::string& why) { return language::format(_("could not print: %s"), why.c_str()); }

void tell(Backend* b, const PrintOutcome& outcome) {
    if (!outcome.error.empty()) {
        std::fprintf(stderr, _("pembol: could not print: %s\n"), outcome.error.c_str());
        std::fflush(stderr);
    }
    if (b != nullptr) b->post_notice(outcome.notice);
}

// The outcome as the child writes it to the parent: a flag, the notice and the error.
std::string to_message(const PrintOutcome& o) {
    return std::string(o.ok ? "1" : "0") + "\n" + o.notice + "\n" + o.error;
}

PrintOutcome from_message(const std::string& m) {
    PrintOutcome o;
    const std::size_t first = m.find('\n'), second = first == std::string::npos ? first : m.find('\n', first + 1);
    if (second == std::string::npos) {
        o.error = _("the print job ended without a word");
        o.notice = could_not_print(o.error);
        return o;
    }
    o.ok = m[0] == '1';
    o.notice = m.substr(first + 1, second - first - 1);
    o.error = m.substr(second + 1);
    return o;
}

// The child: does the job, tells the parent through `report` and ends. It
// runs what the parent's threads never touch (cairo, CUPS), and leaves the
// parent's window, files and signal handling alone.
[[noreturn]] void be_the_job(const PrintJob& job, int report) {
    // A process group of its own: a terminal's Ctrl+C or hang-up reaches the
    // window only, which ends as on SIGTERM while the job is finished here.
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    signal(SIGTTIN, SIG_IGN);
    // The window's process holds the quit signals back and hands them to its
    // window system; here they end the job like any process, and a parent
    // gone away is no reason to die of SIGPIPE.
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGALRM, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGPIPE, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Only standard input, output and error and the report stay open: the
    // window's connection must close when the window's process ends.
    if (report != 3) {
        dup2(report, 3);
        report = 3;
    }
    close_range(4, ~0U, 0);
    // The whole job's deadline: SIGALRM ends the process wherever it waits,
    // with the window there or gone.
    alarm(kJobDeadlineSeconds);
    std::string message;
    try {
        message = to_message(run_print_job(job));
    } catch (const std::exception& e) {
        message = to_message({false, could_not_print(e.what()), e.what()});
    }
    std::size_t at = 0;
    while (at < message.size()) {
        const ssize_t n = write(report, message.data() + at, message.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    _exit(0);
}

// The parent's thread for one job: reads the child's report until the child
// ends, and tells it.
void wait_for_job(pid_t child, int report, Backend* b) {
    std::string message;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(report, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(report);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    PrintOutcome outcome = from_message(message);
    if (WIFSIGNALED(status) && message.empty()) {
        if (WTERMSIG(status) == SIGALRM)
            outcome.error = _("the printer did not take the picture in time; try again when it is ready");
        else
            outcome.error = language::format(_("the print job was ended (%s)"), strsignal(WTERMSIG(status)));
        outcome.notice = could_not_print(outcome.error);
    }
    tell(b, outcome);
    if (!outcome.ok) {
        // A job that failed is no reason to refuse another try.
        const std::lock_guard<std::mutex> hold(running().lock);
        running().recent = false;
    }
    running().busy = false;
}


}  // namespace

PrintJob print_job_for(const std::uint8_t* frame, const std::string& picture_file, std::time_t when) {
    PrintJob job;
    job.rows.assign(frame, frame + kPictureBytes);
    job.picture_file = picture_file;
    job.folder = pictures_folder() + "/pembol";
    job.base = kept_base_name(picture_file, when);
    return job;
}

printing::Paper locale_paper() {
    const locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (paper == static_cast<locale_t>(nullptr)) return printing::Paper::a4;
    // glibc hands the width in millimetres over as the pointer's value.
    const auto width_mm = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
    freelocale(paper);
    return width_mm == 216 ? printing::Paper::letter : printing::Paper::a4;
}

PrintOutcome run_print_job(const PrintJob& job) {
    PrintOutcome outcome;
    const std::string title = picture_title(job.picture_file);
    std::vector<std::uint8_t> pdf;
    try {
        pdf = sheet_pdf(job, title);
    } catch (const printing::Error& e) {
        outcome.error = language::format(_("cannot make the PDF: %s"), e.what());
    } catch (const std::bad_alloc&) {
        outcome.error = _("cannot make the PDF: out of memory");
    }
    if (!outcome.error.empty()) {
        outcome.notice = could_not_print(outcome.error);
        return outcome;
    }
    std::string printer, refused;
    const Handed handed = send_to_printer(pdf, title, printer, refused);
    if (handed == Handed::Printed) {
        outcome.ok = true;
        outcome.notice = language::format(_("printed on %s"), printer.c_str());
        return outcome;
    }
    // No printer, or one that refused the job: the sheet is kept as a PDF.
    const NewFile saved = write_new_file(job.folder, job.base, ".pdf", pdf);
    if (handed == Handed::NoPrinter) {
        outcome.ok = saved.ok;
        if (!saved.ok) outcome.error = language::format(_("no printer, and %s"), saved.error.c_str());
        outcome.notice = saved.ok ? language::format(_("no printer: saved as %s"), saved.path.c_str())
                                  : could_not_print(outcome.error);
        return outcome;
    }
    outcome.error = saved.ok ? language::format(_("the printer %s refused the job (%s): saved as %s"), printer.c_str(),
                                                refused.c_str(), saved.path.c_str())
                             : language::format(_("the printer %s refused the job (%s), and %s"), printer.c_str(),
                                                refused.c_str(), saved.error.c_str());
    outcome.notice = could_not_print(outcome.error);
    return outcome;
}

bool start_print_job(PrintJob job) {
    Backend* b = backend();
    const std::uint64_t rows_hash = hash_of(job.rows);
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard<std::mutex> hold(running().lock);
        Running& r = running();
        if (r.recent && r.rows_hash == rows_hash && r.picture == job.picture_file && r.folder == job.folder &&
            now - r.started < std::chrono::seconds(kRepeatSeconds)) {
            if (b != nullptr) b->show_notice(_("already printed"));
            return false;
        }
    }
    if (running().busy.exchange(true)) {
        if (b != nullptr) b->show_notice(_("still printing the last picture"));
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(running().lock);
        Running& r = running();
        r.recent = true;
        r.rows_hash = rows_hash;
        r.picture = job.picture_file;
        r.folder = job.folder;
        r.started = now;
    }
    auto failed_to_start = [] {
        const std::lock_guard<std::mutex> hold(running().lock);
        running().recent = false;
        running().busy = false;
    };
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        const int error_number = errno;
        failed_to_start();
        tell(b, {false, could_not_print(std::strerror(error_number)),
                 language::format(_("cannot start the print job: %s"), std::strerror(error_number))});
        return false;
    }
    const pid_t child = fork();
    if (child == 0) be_the_job(job, report[1]);
    ::close(report[1]);
    if (child < 0) {
        const int error_number = errno;
        ::close(report[0]);
        failed_to_start();
        tell(b, {false, could_not_print(std::strerror(error_number)),
                 language::format(_("cannot start the print job: %s"), std::strerror(error_number))});
        return false;
    }
    // Set here too, so that the group is the child's own before either goes on.
    setpgid(child, child);
    if (b != nullptr) b->show_notice(_("printing the picture..."));
    try {
        std::thread(wait_for_job, child, report[0], b).detach();
    } catch (const std::system_error&) {
        // No thread for the wait: the job goes on, its end untold.
        ::close(report[0]);
        running().busy = false;
    }
    return true;
}

bool print_job_running() { return running().busy; }

void print_shown_picture(const std::uint8_t* frame) {
    try {
        start_print_job(print_job_for(frame, last_opened_file(), std::time(nullptr)));
    } catch (const std::bad_alloc&) {
        const std::string why = _("there is not enough memory");
        tell(backend(), {false, could_not_print(why), why});
    }
}

}  // namespace keeping
