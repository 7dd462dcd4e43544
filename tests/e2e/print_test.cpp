// Printing from the desktop window, from outside: Ctrl+P after two fills hands
// one job to the default printer of a real print server, whose PDF shows the
// coloured picture; ending the program while the job is handed over loses
// neither the job nor the end; a printer that refuses the job leaves the
// sheet as a PDF and the reason in the title; without a printer the sheets go
// as PDFs beside the kept pictures, never over each other.
//
// The print server is Debian's cupsd with a cups-pdf queue, started once for
// all these tests (this program is one test run): as root only, since the
// cups-pdf backend runs as root, in a mount namespace of its own where the
// test's cups-pdf.conf lies over /etc/cups/cups-pdf.conf, so that the PDFs go
// into the test's folder and nothing outside it changes.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>

#include "printing/book_pdf.h"
#include "session.h"
#include "support/pdf_pages.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "pembol-test";

// ------------------------------------------------------------ the print server

class PrintServer {
public:
    // Starts cupsd and sets up the queue; `problem` says why not when it fails.
    bool start(std::string& problem);
    ~PrintServer();

    const std::string& socket() const { return socket_; }
    // The PDFs the printer has delivered so far.
    std::vector<std::string> delivered() const { return files_in(folder_.file("pdf")); }
    // Waits until every job is done; how many the server completed in all.
    int completed_jobs(Clock::duration limit = 60s) const;
    // How many jobs the server has had, in whatever state they are now.
    int jobs() const {
        const std::string all = cups({"lpstat", "-W", "all", "-o"}).out;
        return static_cast<int>(std::count(all.begin(), all.end(), '\n'));
    }
    // The queue takes jobs, or refuses them.
    bool accept_jobs(bool accept) const { return cups({accept ? "cupsaccept" : "cupsreject", kQueue}).code == 0; }

private:
    CommandResult cups(const std::vector<std::string>& argv) const;

    TempFolder folder_;
    std::string socket_;
    Child cupsd_;
};

CommandResult PrintServer::cups(const std::vector<std::string>& argv) const {
    Child::Options o;
    o.env["CUPS_SERVER"] = socket_;
    o.env["HOME"] = folder_.path();
    return run_command(argv, o, 20s);
}

bool PrintServer::start(std::string& problem) {
    const std::string d = folder_.path();
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "pdf", "pdf-spool"})
        fs::create_directories(d + "/" + sub);
    socket_ = d + "/cups.sock";
    std::ofstream(d + "/root/cupsd.conf") << "Listen " << socket_ << "\n"
                                          << "LogLevel warn\nBrowsing Off\nBrowseLocalProtocols none\n"
                                             "DefaultAuthType None\nWebInterface No\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                             "    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream(d + "/root/cups-files.conf") << "ServerRoot " << d << "/root\nRequestRoot " << d
                                               << "/spool\nTempDir " << d << "/spool/tmp\nCacheDir " << d
                                               << "/cache\nStateDir " << d << "/state\nAccessLog " << d
                                               << "/log/access_log\nErrorLog " << d << "/log/error_log\nPageLog "
                                               << d << "/log/page_log\nSystemGroup root\nUser lp\nGroup lp\n";
    std::ofstream(d + "/cups-pdf.conf") << "Out " << d << "/pdf\nSpool " << d << "/pdf-spool\nLog " << d
                                        << "/log\nAnonDirName " << d << "/pdf\nGrp root\n";
    fs::permissions(d, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    Child::Options o;
    o.err_file = d + "/log/cupsd-output";
    cupsd_ = Child({"unshare", "--mount", "--propagation", "private", "sh", "-c",
                    "mount --bind \"$0\" /etc/cups/cups-pdf.conf && exec cupsd -f -c \"$1\" -s \"$2\"",
                    d + "/cups-pdf.conf", d + "/root/cupsd.conf", d + "/root/cups-files.conf"},
                   o);
    const auto end = Clock::now() + 20s;
    while (cups({"lpstat", "-r"}).out.find("is running") == std::string::npos) {
        if (!cupsd_.running() || Clock::now() > end) {
            problem = "cupsd did not start: " + read_file(o.err_file) + read_file(d + "/log/error_log");
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    const CommandResult add = cups({"lpadmin", "-p", kQueue, "-v", "cups-pdf:/", "-P",
                                    "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-E"});
    const CommandResult as_default = cups({"lpadmin", "-d", kQueue});
    if (add.code != 0 || as_default.code != 0) {
        problem = "lpadmin could not set up the cups-pdf queue: " + add.out + as_default.out;
        return false;
    }
    return true;
}

PrintServer::~PrintServer() {
    cupsd_.signal(SIGTERM);
    if (!cupsd_.wait(10s)) cupsd_.kill_now();
}

int PrintServer::completed_jobs(Clock::duration limit) const {
    const auto end = Clock::now() + limit;
    while (!cups({"lpstat", "-W", "not-completed", "-o"}).out.empty() && Clock::now() < end)
        std::this_thread::sleep_for(100ms);
    const std::string done = cups({"lpstat", "-W", "completed", "-o"}).out;
    return static_cast<int>(std::count(done.begin(), done.end(), '\n'));
}

// Whether process `parent` has a child now (read from /proc).
bool has_child(pid_t parent) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // pid (command) state ppid ...: the command may hold spaces and brackets.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t ppid = -1;
        if (rest >> state >> ppid && ppid == parent) return true;
    }
    return false;
}

// The one server of this test run, started by the first test that needs it.
PrintServer* print_server(std::string& problem) {
    static std::unique_ptr<PrintServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto s = std::make_unique<PrintServer>();
        if (s->start(failure)) server = std::move(s);
    }
    problem = failure;
    return server.get();
}

// ------------------------------------------------------------ a print server that trickles

// Listens on a socket as a print server would, and answers every request one
// byte at a time, a second apart, never to the end: each wait of a client
// for the next byte ends in time, the answer never does.
class TricklingServer {
public:
    explicit TricklingServer(const std::string& path) : path_(path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ok_ = listener_ >= 0 && ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::listen(listener_, 8) == 0;
        if (ok_) thread_ = std::thread([this] { serve(); });
    }
    ~TricklingServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : clients_) ::close(c);
        if (listener_ >= 0) ::close(listener_);
    }
    bool ok() const { return ok_; }
    int connections() const { return connections_; }
    // Connections whose client has hung up (or gone).
    int closed() const { return closed_; }

private:
    void serve() {
        static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 9999\r\n\r\n";
        std::vector<std::size_t> sent;
        std::vector<bool> open;
        auto last = Clock::now();
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 100) > 0) {
                const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    clients_.push_back(c);
                    sent.push_back(0);
                    open.push_back(true);
                    ++connections_;
                }
            }
            if (Clock::now() - last < 1s) continue;
            last = Clock::now();
            for (std::size_t k = 0; k < clients_.size(); ++k) {
                if (!open[k]) continue;
                char scratch[4096];
                while (::recv(clients_[k], scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
                }
                const char byte = answer[sent[k] % (sizeof answer - 1)];
                if (::send(clients_[k], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 && errno != EAGAIN) {
                    open[k] = false;
                    ++closed_;
                    continue;
                }
                // Past the head, the body is only ever begun.
                if (sent[k] + 1 < sizeof answer - 1) ++sent[k];
            }
        }
    }

    std::string path_;
    int listener_ = -1;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0}, closed_{0};
    std::vector<int> clients_;
    std::thread thread_;
};

// The processes (but `except`) whose environment holds `text`.
std::vector<pid_t> processes_with_environment(const std::string& text, pid_t except) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == except || pid == getpid()) continue;
        if (read_file(entry.path().string() + "/environ").find(text) != std::string::npos) found.push_back(pid);
    }
    return found;
}

// ------------------------------------------------------------ what a sheet shows

// A white page with two outlined regions to fill.
std::vector<std::uint8_t> page() {
    std::vector<std::uint8_t> px(kPicW * kPicH, kWhite);
    auto outline = [&](int l, int t, int r, int b) {
        for (int x = l; x <= r; ++x) px[t * kPicW + x] = px[b * kPicW + x] = kBlack;
        for (int y = t; y <= b; ++y) px[y * kPicW + l] = px[y * kPicW + r] = kBlack;
    };
    outline(20, 20, 140, 120);
    outline(170, 60, 300, 180);
    return px;
}
constexpr std::pair<int, int> kA{150, 100}, kB{450, 250};

// The picture rows of a screen: what a printed sheet shows.
support::Image picture_rows(const Screen& screen) {
    support::Image rows(640, 400);
    std::copy(screen.px.begin(), screen.px.begin() + 640 * 400, rows.px.begin());
    return rows;
}

// The picture rows read off a landscape sheet, which may have been scaled:
// the picture is found as the dark frame around the rows (their top and
// bottom lines run the whole width, the title line under them is narrower),
// then each picture pixel is read at its middle as the nearest display
// colour. Empty when no picture is found.
std::optional<support::Image> read_landscape_picture(const support::Raster& r) {
    auto dark = [&](int x, int y) {
        const std::uint8_t* p = &r.rgb[(static_cast<std::size_t>(y) * r.width + x) * 3];
        return p[0] + p[1] + p[2] < 3 * 100;
    };
    int left = r.width, right = -1, top = r.height;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (dark(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
    if (right <= left) return std::nullopt;
    const double pixel = (right - left + 1) / 640.0;
    support::Image rows(640, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const int rx = left + static_cast<int>((x + 0.5) * pixel), ry = top + static_cast<int>((y + 0.5) * pixel);
            if (rx >= r.width || ry >= r.height) return std::nullopt;
            const std::uint8_t* p = &r.rgb[(static_cast<std::size_t>(ry) * r.width + rx) * 3];
            int best = 0, best_distance = std::numeric_limits<int>::max();
            for (int c = 0; c < 16; ++c) {
                const sdfformat::Rgb& k = sdfformat::kPalette[static_cast<std::size_t>(c)];
                const int d = (p[0] - k.r) * (p[0] - k.r) + (p[1] - k.g) * (p[1] - k.g) + (p[2] - k.b) * (p[2] - k.b);
                if (d < best_distance) best = c, best_distance = d;
            }
            rows.at(x, y) = static_cast<std::uint8_t>(best);
        }
    return rows;
}

// The raster turned a quarter round, clockwise or not.
support::Raster turned(const support::Raster& r, bool clockwise) {
    support::Raster t{r.height, r.width, r.dpi, std::vector<std::uint8_t>(r.rgb.size())};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int tx = clockwise ? r.height - 1 - y : y, ty = clockwise ? x : r.width - 1 - x;
            std::copy_n(&r.rgb[(static_cast<std::size_t>(y) * r.width + x) * 3], 3,
                        &t.rgb[(static_cast<std::size_t>(ty) * t.width + tx) * 3]);
        }
    return t;
}

// How many picture pixels differ between the two.
int differing(const support::Image& a, const support::Image& b) {
    int n = 0;
    for (std::size_t k = 0; k < a.px.size(); ++k) n += a.px[k] != b.px[k];
    return n;
}

// ------------------------------------------------------------ the tests

class PrintTest : public WindowSession {
protected:
    void SetUp() override {
        write_picture(folder_.file("default.sdf"), page());
        want_ = colouring_screen(page());
    }
    // Starts pembol with a home of its own and its print server (a socket
    // where none listens: no printer at all).
    void start(const std::string& cups_server) {
        start_server();
        pembol_ = std::make_unique<Pembol>(*x_, folder_.path(),
                                           std::map<std::string, std::optional<std::string>>{
                                               {"HOME", home_.path()},
                                               {"XDG_CONFIG_HOME", std::nullopt},
                                               {"CUPS_SERVER", cups_server},
                                               {"LC_ALL", "C"}},
                                           PEMBOL_BINARY);
        ASSERT_NE(pembol_->find_window(), 0u) << "no window came: " << pembol_->errors();
        ASSERT_TRUE(shows(want_));
    }
    ::testing::AssertionResult fill(std::pair<int, int> at, int colour) {
        if (!click({swatch(colour), at})) return ::testing::AssertionFailure() << "xdotool failed";
        e2e::fill(want_, at, static_cast<std::uint8_t>(colour));
        picked(want_, static_cast<std::uint8_t>(colour));
        return shows(want_);
    }
    ::testing::AssertionResult key(const std::string& name) {
        return pembol_->key(name) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "xdotool key " << name;
    }
    // The server, or the test skipped (not root) or failed (no server).
    PrintServer* server() {
        if (geteuid() != 0) return nullptr;
        std::string problem;
        PrintServer* s = print_server(problem);
        if (s == nullptr) ADD_FAILURE() << problem;
        return s;
    }
    // Waits for the printer's next PDF after `before` of them, all of it written.
    std::string next_delivered(PrintServer& s, std::size_t before) {
        // The job may not be with the server yet (the program hands it over
        // from a child of its own, which a slow machine may still be making
        // the sheet in): wait for its file first, then for every job's end.
        const auto end = Clock::now() + 60s;
        while (s.delivered().size() <= before && Clock::now() < end) {
            s.completed_jobs(1s);
            std::this_thread::sleep_for(100ms);
        }
        s.completed_jobs();
        const std::vector<std::string> now = s.delivered();
        return now.size() == before + 1 ? now.back() : "";
    }
    // The printer may have put the landscape sheet onto portrait paper,
    // turned either way, and scaled it: the picture is read off it as it
    // lies best.
    void expect_shows_the_picture(const std::string& pdf) {
        const support::Raster r = support::pdf_raster(pdf, 1, 200);
        const support::Image want = picture_rows(want_);
        std::vector<support::Raster> ways;
        if (r.height > r.width) ways = {turned(r, true), turned(r, false)};
        else ways = {r};
        std::optional<support::Image> best;
        for (const support::Raster& way : ways) {
            std::optional<support::Image> got = read_landscape_picture(way);
            if (got && (!best || differing(*got, want) < differing(*best, want))) best = std::move(got);
        }
        ASSERT_TRUE(best.has_value()) << "no picture found on the printed sheet " << pdf;
        // The colours of every picture pixel but a few where the sheet was scaled.
        EXPECT_LT(differing(*best, want), 640 * 400 / 200)
            << support::same_image(*best, want, E2E_OUTPUT_DIR, test_name()).message();
    }

    TempFolder home_;
    Screen want_;
};

#define SKIP_UNLESS_ROOT()                                                                            \
    if (geteuid() != 0)                                                                               \
        GTEST_SKIP() << "the print server's cups-pdf printer runs as root: run the tests as root for " \
                        "the printing tests with a printer"

TEST_F(PrintTest, AfterTwoFillsCtrlPPrintsOneJobOfTheColouredPicture) {
    SKIP_UNLESS_ROOT();
    PrintServer* s = server();
    ASSERT_NE(s, nullptr);
    const std::size_t before = s->delivered().size();
    const int jobs_before = s->completed_jobs();
    start(s->socket());
    ASSERT_TRUE(fill(kA, 4));
    ASSERT_TRUE(fill(kB, 9));
    ASSERT_TRUE(key("ctrl+p"));
    EXPECT_TRUE(title_has(std::string("printed on ") + kQueue, 30s)) << pembol_->info().title;
    const std::string pdf = next_delivered(*s, before);
    ASSERT_NE(pdf, "") << "the printer delivered no PDF";
    EXPECT_EQ(s->completed_jobs(), jobs_before + 1);
    expect_shows_the_picture(pdf);
    // Printed, so nothing went into the pictures folder; the colouring goes on.
    EXPECT_FALSE(fs::exists(home_.file("Pictures")));
    EXPECT_EQ(pembol_->errors(), "");
    ASSERT_TRUE(fill(kA, 12));
}

TEST_F(PrintTest, EndingTheProgramWhileAJobIsHandedOverLosesNeither) {
    SKIP_UNLESS_ROOT();
    PrintServer* s = server();
    ASSERT_NE(s, nullptr);
    const std::size_t before = s->delivered().size();
    const int jobs_before = s->jobs();
    start(s->socket());
    ASSERT_TRUE(fill(kB, 5));
    const pid_t program = pembol_->process().pid();
    ASSERT_FALSE(has_child(program)) << "the program has a child before Ctrl+P";
    ASSERT_TRUE(key("ctrl+p"));
    // The job is under way once the program's child that makes the sheet and
    // hands it over runs, or, if that was quick, once the server has the job.
    // (The title tells of it too, but a quick job's title may have passed.)
    const auto end = Clock::now() + 30s;
    bool under_way = false;
    while (!(under_way = has_child(program) || s->jobs() > jobs_before) && Clock::now() < end)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(under_way) << "no print job began; title: " << pembol_->info().title;
    pembol_->process().signal(SIGTERM);
    // The program ends at once, as ever, and the job is printed all the same.
    EXPECT_EQ(exit_code(5s), 0);
    const std::string pdf = next_delivered(*s, before);
    ASSERT_NE(pdf, "") << "the job was lost";
    expect_shows_the_picture(pdf);
}

TEST_F(PrintTest, APrinterThatRefusesTheJobLeavesTheSheetAsAPdfAndSaysWhy) {
    SKIP_UNLESS_ROOT();
    PrintServer* s = server();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->accept_jobs(false));
    struct Accepting {
        PrintServer* s;
        ~Accepting() { s->accept_jobs(true); }
    } again{s};
    const std::size_t before = s->delivered().size();
    start(s->socket());
    ASSERT_TRUE(fill(kA, 6));
    ASSERT_TRUE(key("ctrl+p"));
    const std::string kept = home_.file("Pictures/pembol");
    ASSERT_TRUE(title_has(std::string("could not print: the printer ") + kQueue + " refused the job", 30s))
        << pembol_->info().title;
    EXPECT_TRUE(title_has("saved as " + kept + "/default-")) << pembol_->info().title;
    const std::vector<std::string> files = files_in(kept);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(support::sheet_mismatch(support::pdf_raster(files[0], 1, 100),
                                      printing::page_layout(printing::Paper::a4, 640, 400), picture_rows(want_), true),
              "");
    EXPECT_NE(pembol_->errors().find("pembol: could not print: the printer " + std::string(kQueue) + " refused"),
              std::string::npos)
        << pembol_->errors();
    EXPECT_EQ(s->delivered().size(), before);
}

TEST_F(PrintTest, WithoutAPrinterCtrlPSavesPdfsBesideTheKeptPicturesNeverOverwriting) {
    start(folder_.file("no-print-server.sock"));
    ASSERT_TRUE(fill(kA, 10));
    const std::string kept = home_.file("Pictures/pembol");
    ASSERT_TRUE(key("ctrl+s"));
    ASSERT_TRUE(title_has("picture kept in"));

    ASSERT_TRUE(key("ctrl+p"));
    ASSERT_TRUE(title_has("no printer: saved as " + kept + "/default-", 30s)) << pembol_->info().title;
    std::vector<std::string> files = files_in(kept);
    ASSERT_EQ(files.size(), 2u);
    const std::string first_pdf = files[0].substr(files[0].size() - 4) == ".pdf" ? files[0] : files[1];
    EXPECT_NE(pembol_->info().title.find(first_pdf), std::string::npos) << pembol_->info().title;
    EXPECT_EQ(support::pdf_text(first_pdf, 1), "pembol e2e");
    EXPECT_EQ(support::sheet_mismatch(support::pdf_raster(first_pdf, 1, 100),
                                      printing::page_layout(printing::Paper::a4, 640, 400), picture_rows(want_), true),
              "");
    const std::string first = read_file(first_pdf);

    // A second sheet of another colouring: a file of its own, the first untouched.
    ASSERT_TRUE(fill(kB, 3));
    ASSERT_TRUE(key("ctrl+p"));
    const auto end = Clock::now() + 30s;
    while (files_in(kept).size() < 3 && Clock::now() < end) std::this_thread::sleep_for(50ms);
    files = files_in(kept);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(read_file(first_pdf), first);
    for (const std::string& f : files) {
        if (f == first_pdf || f.substr(f.size() - 4) != ".pdf") continue;
        EXPECT_TRUE(title_has(f, 10s)) << pembol_->info().title;
        EXPECT_EQ(support::sheet_mismatch(support::pdf_raster(f, 1, 100),
                                          printing::page_layout(printing::Paper::a4, 640, 400), picture_rows(want_),
                                          true),
                  "");
    }
    EXPECT_EQ(pembol_->errors(), "");
}

// A child mashing the key: ten Ctrl+P within a second make one sheet, the
// others say so; another colouring makes a sheet of its own at once.
TEST_F(PrintTest, TenCtrlPInASecondMakeOneSheetOfAPicture) {
    start(folder_.file("no-print-server.sock"));
    ASSERT_TRUE(fill(kA, 10));
    const std::string kept = home_.file("Pictures/pembol");
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(key("ctrl+p"));
        std::this_thread::sleep_for(80ms);
    }
    // The first sheet (its notice may be gone already under the later presses').
    for (auto end = Clock::now() + 30s; files_in(kept).empty() && Clock::now() < end;)
        std::this_thread::sleep_for(50ms);
    ASSERT_EQ(files_in(kept).size(), 1u);
    ASSERT_TRUE(key("ctrl+p"));
    EXPECT_TRUE(title_has("already printed")) << pembol_->info().title;
    // The next sheet, of another colouring, is the later effect to wait for.
    ASSERT_TRUE(fill(kB, 3));
    ASSERT_TRUE(key("ctrl+p"));
    const auto end = Clock::now() + 30s;
    while (files_in(kept).size() < 2 && Clock::now() < end) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(title_has("no printer: saved as", 30s)) << pembol_->info().title;
    EXPECT_EQ(files_in(kept).size(), 2u);
    EXPECT_EQ(pembol_->errors(), "");
}

// A print server that answers a byte a second: the job ends by its deadline
// all the same, and a terminal's Ctrl+C or hang-up on the window (sent to its
// process group, as a terminal does) ends the window only, not the job,
// which still ends by the deadline and leaves no process behind.
class TricklingTest : public PrintTest, public ::testing::WithParamInterface<int> {};

TEST_P(TricklingTest, ThePrintServerEndsByTheDeadlineAndTheTerminalReachesOnlyTheWindow) {
    const std::string socket = folder_.file("trickle.sock");
    TricklingServer trickle(socket);
    ASSERT_TRUE(trickle.ok());
    start(socket);
    ASSERT_TRUE(fill(kA, 7));
    ASSERT_TRUE(key("ctrl+p"));
    ASSERT_TRUE(title_has("printing the picture")) << pembol_->info().title;
    const pid_t window = pembol_->process().pid();
    std::vector<pid_t> job;
    for (auto end = Clock::now() + 10s; job.empty() && Clock::now() < end; std::this_thread::sleep_for(50ms))
        job = processes_with_environment("CUPS_SERVER=" + socket, window);
    ASSERT_EQ(job.size(), 1u) << "no print job's process";
    EXPECT_EQ(getpgid(job[0]), job[0]) << "the job is not in a process group of its own";
    for (auto end = Clock::now() + 10s; trickle.connections() == 0 && Clock::now() < end;)
        std::this_thread::sleep_for(50ms);
    ASSERT_GT(trickle.connections(), 0);

    // The terminal's signal goes to the window's process group.
    ASSERT_EQ(::kill(-window, GetParam()), 0);
    EXPECT_EQ(exit_code(10s), 0);
    EXPECT_EQ(::kill(job[0], 0), 0) << "the job ended with the window";
    // The deadline (a minute) ends it, and its connection with it.
    const auto end = Clock::now() + 90s;
    while (::kill(job[0], 0) == 0 && Clock::now() < end) std::this_thread::sleep_for(200ms);
    EXPECT_NE(::kill(job[0], 0), 0) << "the job still runs past its deadline";
    EXPECT_TRUE(processes_with_environment("CUPS_SERVER=" + socket, window).empty());
    for (auto until = Clock::now() + 5s; trickle.closed() < trickle.connections() && Clock::now() < until;)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(trickle.closed(), trickle.connections());
}

INSTANTIATE_TEST_SUITE_P(Terminal, TricklingTest, ::testing::Values(SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "CtrlC" : "HangUp");
                         });

// The same deadline with the window still open: the title says so, and the
// next Ctrl+P is taken as a new try.
TEST_F(PrintTest, ATricklingPrintServerIsGivenUpAtTheDeadlineInTheTitle) {
    const std::string socket = folder_.file("trickle.sock");
    TricklingServer trickle(socket);
    ASSERT_TRUE(trickle.ok());
    start(socket);
    ASSERT_TRUE(fill(kB, 2));
    ASSERT_TRUE(key("ctrl+p"));
    ASSERT_TRUE(title_has("printing the picture")) << pembol_->info().title;
    EXPECT_TRUE(title_has("could not print: the printer did not take the picture in time", 90s))
        << pembol_->info().title;
    EXPECT_NE(pembol_->errors().find("pembol: could not print: the printer did not take the picture in time"),
              std::string::npos)
        << pembol_->errors();
    ASSERT_TRUE(key("ctrl+p"));
    EXPECT_TRUE(title_has("printing the picture")) << pembol_->info().title;
}

}  // namespace
}  // namespace e2e
