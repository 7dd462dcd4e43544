// Printing: Ctrl+P at the colouring screen's click wait starts a job that
// leaves the program going on, one job at a time; its outcome comes back as
// a posted notice.
// Without a print server the sheet is saved as a PDF beside the kept
// pictures, showing the picture rows as they were; a job that cannot save it
// says why and leaves nothing. Ctrl+P is a command only where a printer is
// put in, and the sheet is titled after the picture's header or file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "book/start.h"
#include "commands/key_table.h"
#include "keeping/print.h"
#include "keeping/print_job.h"
#include "dos/frame.h"
#include "format/picture.h"
#include "harness.h"
#include "support/pdf_pages.h"

namespace {

namespace fs = std::filesystem;
using commands::Command;
using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kCtrlP = 0x1910;

class PrintTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        install_default(test_page());
        test::PictureFile::of_pixels(test_page().px).write(path("menu1.mnu"));
        if (const char* h = std::getenv("HOME")) saved_home_ = h;
        setenv("HOME", folder().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        // A print server nobody answers at: no printer.
        setenv("CUPS_SERVER", path("no-print-server.sock").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        book::Host host;
        host.print = keeping::print_shown_picture;
        book::attach_host(host);
    }
    void TearDown() override {
        book::attach_host({});
        unsetenv("CUPS_SERVER");
        unsetenv("LC_ALL");
        if (saved_home_.empty()) unsetenv("HOME");
        else setenv("HOME", saved_home_.c_str(), 1);
        ProgramTest::TearDown();
    }
    // Waits for the job started to end; the notices posted by then.
    std::vector<std::string> job_ended() {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (keeping::print_job_running() && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(keeping::print_job_running()) << "the print job did not end";
        return screen().posted_notices();
    }
    std::string saved_home_;
};

TEST_F(PrintTest, CtrlPWithoutAPrinterSavesTheSheetOfThePictureRowsAsAPdf) {
    screen().click(102, 445).click(60, 100).command(Command::Print, kCtrlP).click(600, 440);
    EXPECT_EQ(run_program(), 0);
    // The program went on at once (and has ended) while the job was handed over.
    ASSERT_EQ(screen().notices().size(), 1u);
    EXPECT_EQ(screen().notices()[0], "printing the picture...");
    const std::vector<std::string> posted = job_ended();
    const std::string folder_kept = folder() + "/Pictures/pembol";
    std::vector<std::string> pdfs;
    for (const auto& e : fs::directory_iterator(folder_kept)) pdfs.push_back(e.path().string());
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(fs::path(pdfs[0]).filename().string().rfind("default-", 0), 0u) << pdfs[0];
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], "no printer: saved as " + pdfs[0]);

    support::Image rows(640, 400);
    std::copy(platform::frame(), platform::frame() + 640 * 400, rows.px.begin());
    EXPECT_EQ(support::pdf_text(pdfs[0], 1), "fixture");  // the test page's description
    EXPECT_EQ(support::sheet_mismatch(support::pdf_raster(pdfs[0], 1, 72),
                                      printing::page_layout(printing::Paper::a4, 640, 400), rows, true),
              "");
}

TEST_F(PrintTest, OneJobIsHandedOverAtATime) {
    std::vector<std::uint8_t> frame(640 * 480, 15);
    ASSERT_TRUE(keeping::start_print_job(keeping::print_job_for(frame.data(), "default.sdf", 0)));
    // Another colouring asked for at once, while the first is still being
    // made: refused, and said so.
    std::vector<std::uint8_t> other = frame;
    other[1000] = 4;
    EXPECT_FALSE(keeping::start_print_job(keeping::print_job_for(other.data(), "default.sdf", 0)));
    EXPECT_EQ(screen().notices(), (std::vector<std::string>{"printing the picture...", "still printing the last picture"}));
    EXPECT_EQ(job_ended().size(), 1u);
    // The same picture again, just after its sheet: printed already.
    EXPECT_FALSE(keeping::start_print_job(keeping::print_job_for(frame.data(), "default.sdf", 0)));
    EXPECT_EQ(screen().notices().back(), "already printed");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder() + "/Pictures/pembol"), fs::directory_iterator()), 1);
    // Another colouring once the job has ended: a sheet of its own.
    EXPECT_TRUE(keeping::start_print_job(keeping::print_job_for(other.data(), "default.sdf", 0)));
    job_ended();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder() + "/Pictures/pembol"), fs::directory_iterator()), 2);
}

TEST_F(PrintTest, CtrlPDoesNothingOnTheChooser) {
    screen().click(530, 440).command(Command::Print, kCtrlP).click(345, 425).click(600, 440);
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(keeping::print_job_running());
    EXPECT_TRUE(screen().notices().empty());
    EXPECT_FALSE(fs::exists(folder() + "/Pictures"));
}

TEST_F(PrintTest, AJobThatCannotSaveTheSheetSaysWhyAndLeavesNothing) {
    std::ofstream(folder() + "/Pictures") << "a file where the folder should be";
    std::vector<std::uint8_t> frame(640 * 480, 15);
    const keeping::PrintOutcome outcome =
        keeping::run_print_job(keeping::print_job_for(frame.data(), "default.sdf", 0));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.notice.rfind("could not print: no printer, and ", 0), 0u) << outcome.notice;
    EXPECT_NE(outcome.error.find(folder() + "/Pictures"), std::string::npos) << outcome.error;
    EXPECT_TRUE(fs::is_regular_file(folder() + "/Pictures"));
}

TEST_F(PrintTest, CtrlPIsACommandOnlyWhereAPrinterIsPutIn) {
    platform::KeyModifiers ctrl;
    ctrl.ctrl = true;
    EXPECT_EQ(commands::command_for_key("p", ctrl), Command::Print);
    ctrl.shift = true;
    EXPECT_EQ(commands::command_for_key("P", ctrl), Command::Print);
    book::attach_host({});
    // As in the browser: the key is the browser's.
    EXPECT_EQ(commands::command_for_key("p", ctrl), std::nullopt);
    EXPECT_FALSE(commands::command_offered(Command::Print));
    EXPECT_TRUE(commands::command_offered(Command::Keep));
}

struct Titled {
    const char* name;
    const char* description;  // in the header; nullptr: no file at all
    const char* file;
    const char* title;
};
void PrintTo(const Titled& t, std::ostream* os) { *os << t.name; }

class SheetTitle : public test::ProgramTest, public ::testing::WithParamInterface<Titled> {};

TEST_P(SheetTitle, IsTheHeadersDescriptionElseTheFileName) {
    const Titled& t = GetParam();
    if (t.description != nullptr) {
        fs::create_directories(fs::path(path(t.file)).parent_path());
        const std::vector<std::uint8_t> pixels(sdfformat::kPixels, 15);
        support::write_bytes(path(t.file), sdfformat::encode_picture(pixels, t.description));
    }
    EXPECT_EQ(keeping::picture_title(t.file), t.title);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SheetTitle,
    ::testing::Values(Titled{"FromTheHeader", "My cat", "cat.sdf", "My cat"},
                      Titled{"BlankHeaderGivesTheFileName", "   ", "sub/Dog.SDF", "Dog"},
                      Titled{"NoFileGivesTheFileName", nullptr, "gone.sdf", "gone"},
                      // A bundled page's level is for the chooser, not the sheet.
                      Titled{"TheLevelIsNotPrinted", "3-5 House and garden", "house.sdf", "House and garden"},
                      Titled{"AnOlderLevel", "6-8  Sledging", "sledge.sdf", "Sledging"},
                      Titled{"ALevelAloneGivesTheFileName", "6-8 ", "count10.sdf", "count10"},
                      Titled{"NumbersInTheNameStay", "Count 1-3 hens", "hens.sdf", "Count 1-3 hens"},
                      Titled{"NoSpaceNoLevel", "3-5cats", "cats.sdf", "3-5cats"},
                      Titled{"ThreeDigitsNoLevel", "100-5 Maps", "maps.sdf", "100-5 Maps"}),
    [](const ::testing::TestParamInfo<Titled>& info) { return std::string(info.param.name); });

}  // namespace
