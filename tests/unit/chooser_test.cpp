// The picture chooser: its screen, the list clicks and the arrows, the preview,
// the way back to the colouring screen, and the frame and clear helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "program/CERCEVE.h"
#include "program/GLOBALS.h"
#include "program/MOUSE.h"
#include "program/PEMBOL.h"
#include "chooser_screen.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "harness.h"
#include "dos/dosfile.h"
#include "dos/mousedrv.h"
#include "dos/reset.h"
#include "support/cases.h"

namespace {

using namespace chooser;
using test::PictureFile;
using test::count_not;
using test::pixel;

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// Twelve pictures as the list shows them; the start-up picture is one of them.
const std::vector<std::string> kTwelve = {"ari.sdf",  "balik.sdf", "cicek.sdf", "default.sdf",
                                          "ev.sdf",   "fil.sdf",   "gemi.sdf",  "inek.sdf",
                                          "kedi.sdf", "limon.sdf", "masa.sdf",  "nar.sdf"};
const std::vector<std::string> kNine(kTwelve.begin(), kTwelve.begin() + 9);
const std::vector<std::string> kThree = {"ari.sdf", "balik.sdf", "default.sdf"};

class ChooserTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        write_menu(path("menu1.mnu"));
    }

    // Writes these pictures in place of those written before; the n-th gets
    // mark n (counting round the marks).
    void write_book(const std::vector<std::string>& names) {
        for (const std::string& old : names_) std::remove(path(old).c_str());
        names_ = names;
        for (std::size_t n = 0; n < names.size(); ++n)
            PictureFile::of_image(page(mark_of(static_cast<int>(n)))).write(path(names[n]));
    }

    void script(const std::vector<Click>& clicks) {
        for (const Click& c : clicks) screen().click(c.x, c.y, c.buttons);
    }

    // Runs the chooser on these clicks and then a click on the return button.
    // Afterwards the screen holds what the window showed at that last click.
    void choose(const std::vector<Click>& clicks) {
        start_graphics();
        script(clicks);
        screen().click(kReturn.x, kReturn.y);
        ASSERT_EQ(run([] { parsec3(); }), -1) << "the chooser should return";
        EXPECT_EQ(screen().events_left(), 0u);
        after_return_ = std::vector<std::uint8_t>(platform::frame(), platform::frame() + W * H);
        bring_back_shown();
    }
    // Puts the frame the window showed last back on the screen, for the checks.
    void bring_back_shown() {
        ASSERT_EQ(screen().shown().size(), static_cast<std::size_t>(W) * H);
        std::copy(screen().shown().begin(), screen().shown().end(), platform::frame_for_writing());
    }
    ::testing::AssertionResult shows(const View& v) { return test::screen_matches("chooser", chooser_screen(names_, v)); }

    std::vector<std::string> names_;
    std::vector<std::uint8_t> after_return_;
};

// ---- Entering -----------------------------------------------------------

TEST_F(ChooserTest, EnteringShowsThePanelTheListTheBoxAndThePreviewOfTheFirstFile) {
    write_book(kThree);
    start_graphics();
    // Whatever was on the screen goes, and the colouring screen left black lines.
    std::fill_n(platform::frame_for_writing(), W * H, static_cast<std::uint8_t>(4));
    setcolor(BLACK);
    screen().click(kReturn.x, kReturn.y);
    ASSERT_EQ(run([] { parsec3(); }), -1);
    EXPECT_EQ(screen().events_left(), 0u);

    // Leaving: the screen cleared, the pointer hidden, x set to -1, the first file chosen.
    EXPECT_EQ(count_not(0, 0, W - 1, H - 1, BLACK), 0);
    EXPECT_FALSE(platform::mouse_visible());
    EXPECT_EQ(pembol::x, -1);
    EXPECT_EQ(pembol::y, kReturn.y);
    EXPECT_STREQ(pembol::fit, "ari.sdf");
    EXPECT_EQ(pembol::sayac, 0);
    EXPECT_EQ(pembol::dosyasira, 0);
    EXPECT_EQ(pembol::disdosya, 4);
    EXPECT_EQ(pembol::sol, 20);
    EXPECT_EQ(pembol::ust, 240);
    EXPECT_EQ(pembol::sag, 120);
    EXPECT_EQ(pembol::alt, 255);
    EXPECT_EQ(platform::current_color(), WHITE);
    ASSERT_FALSE(screen().warps().empty());
    EXPECT_EQ(screen().warps().back().x, 260);
    EXPECT_EQ(screen().warps().back().y, 265);

    // What the user saw.
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(shows({0, 0, 0}));
    for (int r = 0; r < 3; ++r) EXPECT_GT(count_not(20, 245 + 15 * r, 180, 252 + 15 * r, BLACK), 0) << "row " << r;
    for (int r = 3; r < 9; ++r) EXPECT_EQ(count_not(20, 245 + 15 * r, 180, 252 + 15 * r, BLACK), 0) << "row " << r;
}

TEST_F(ChooserTest, EveryEntryStartsAtTheTopWithTheFirstFile) {
    write_book(kTwelve);
    start_graphics();
    script(times(2, kDown) + std::vector<Click>{row(3), kReturn, kReturn});
    std::string first_visit;
    ASSERT_EQ(run([&] {
                  parsec3();
                  first_visit = pembol::fit;
                  // Once more, with the count and the position of the first visit left behind.
                  parsec3();
              }),
              -1);
    EXPECT_EQ(screen().events_left(), 0u);
    EXPECT_EQ(first_visit, "fil.sdf");
    EXPECT_STREQ(pembol::fit, "ari.sdf");
    EXPECT_EQ(pembol::sayac, 0);
    EXPECT_EQ(pembol::ust, 240);
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(shows({0, 0, 0}));
}

TEST_F(ChooserTest, ReadOnlyPicturesInAReadOnlyFolderArePreviewed) {
    write_book(kThree);
    for (const std::string& n : kThree) ASSERT_EQ(chmod(path(n).c_str(), 0444), 0);
    ASSERT_EQ(chmod(path("menu1.mnu").c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
    choose({row(1)});
    EXPECT_TRUE(shows({0, 1, 1}));
    EXPECT_STREQ(pembol::fit, "balik.sdf");
}

// ---- Clicks in the chooser ----------------------------------------------

struct ChooserCase {
    const char* what;
    const std::vector<std::string>* book;
    std::vector<Click> clicks;
    View view;                // the screen after the clicks
    const char* fit;          // the name chosen
    std::int16_t sayac, ust;  // scroll position and the box's top line
};

std::vector<ChooserCase> chooser_cases() {
    const Click right_on_second = {100, 263, 2};
    return {
        // Picking a name.
        {"a click on the second name previews it", &kThree, {row(1)}, {0, 1, 1}, "balik.sdf", 0, 255},
        {"a click on the third name previews it", &kThree, {row(2)}, {0, 2, 2}, "default.sdf", 0, 270},
        {"back to the first name", &kThree, {row(2), row(0)}, {0, 0, 0}, "ari.sdf", 0, 240},
        {"a click at the left screen edge is a list click", &kThree, {{0, 263}}, {0, 1, 1}, "balik.sdf", 0, 255},
        {"a click on the line between two rows picks the upper one", &kThree, {list_at(270)}, {0, 1, 1},
         "balik.sdf", 0, 255},
        {"a click on the top line of the box keeps it", &kThree, {row(1), list_at(255)}, {0, 1, 1}, "balik.sdf", 0,
         255},
        {"a click just above the last row's bottom line picks that row", &kThree, {list_at(284)}, {0, 2, 2}, "default.sdf", 0, 270},
        {"a click on the last row's bottom line picks nothing", &kThree, {list_at(285)}, {0, 0, 0}, "ari.sdf", 0,
         240},
        {"far below the names nothing is picked", &kThree, {row(1), list_at(390)}, {0, 1, 1}, "balik.sdf", 0, 255},
        // Clicks that leave the box out of view: the first file, the preview kept.
        {"a click just above the list moves the box out of view", &kThree, {row(2), list_at(235)}, {0, kNoBox, 2},
         "ari.sdf", 0, 225},
        {"from above the list, a click at 228 brings the box back to row 0", &kThree,
         {row(2), list_at(235), list_at(228)}, {0, 0, 0}, "ari.sdf", 0, 240},
        {"a click at 231 moves the box out of view above the list", &kThree, {row(2), list_at(231)},
         {0, kNoBox, 2}, "ari.sdf", 0, 225},
        {"a click on the list's top line too", &kThree, {row(2), list_at(240)}, {0, kNoBox, 2}, "ari.sdf", 0, 225},
        {"a click just below the list's top line picks row 0", &kThree, {row(2), list_at(241)}, {0, 0, 0},
         "ari.sdf", 0, 240},
        {"a click above the box at 221 to 230 changes nothing", &kThree, {row(1), list_at(230), list_at(221)},
         {0, 1, 1}, "balik.sdf", 0, 255},
        {"twelve files: a click from 376 to 390 puts the box below the rows", &kTwelve, {row(4), list_at(380)},
         {0, kNoBox, 4}, "ari.sdf", 0, 375},
        {"twelve files: a click from 391 to 399 too", &kTwelve, {row(4), list_at(395)}, {0, kNoBox, 4}, "ari.sdf", 0,
         390},
        // Clicks that only redraw the list, and clicks that are not seen at all.
        {"a click at x 210 only redraws the list", &kThree, {row(1), {210, 263}}, {0, 1, 1}, "balik.sdf", 0, 255},
        {"a click in the arrow column above the up arrow only redraws", &kTwelve, {{235, 230}}, {0, 0, 0}, "ari.sdf",
         0, 240},
        {"right-button clicks do nothing", &kTwelve,
         {right_on_second, {235, 350, 2}, {235, 270, 2}, {345, 425, 2}, {100, 380, 2}}, {0, 0, 0}, "ari.sdf", 0,
         240},
        {"right-button click after a pick does nothing", &kThree, {row(2), right_on_second}, {0, 2, 2},
         "default.sdf", 0, 270},
        {"clicks just outside the return zone do not leave", &kThree,
         {row(1), {290, 425}, {400, 425}, {345, 400}, {345, 450}}, {0, 1, 1}, "balik.sdf", 0, 255},
        {"a click right of the arrows is not seen", &kTwelve, {{260, 350}}, {0, 0, 0}, "ari.sdf", 0, 240},
        {"a click at x 210 level with the down arrow only redraws", &kTwelve, {{210, 350}}, {0, 0, 0}, "ari.sdf", 0,
         240},
        {"a click at x 210 level with the up arrow only redraws", &kTwelve,
         times(3, kDown) + std::vector<Click>{{210, 263}}, {3, kNoBox, 0}, "ari.sdf", 3, 195},
        // The arrows.
        {"the down arrow reaches from y 316 and x 259", &kTwelve, {{235, 316}, {259, 399}}, {2, kNoBox, 0},
         "ari.sdf", 2, 210},
        {"the up arrow reaches from y 238 to 315", &kTwelve, times(4, kDown) + std::vector<Click>{{235, 238}, {235, 315}},
         {2, kNoBox, 0}, "ari.sdf", 2, 210},
        {"the arrow column at y 237 only redraws", &kTwelve, times(4, kDown) + std::vector<Click>{{235, 237}},
         {4, kNoBox, 0}, "ari.sdf", 4, 180},
        {"three files do not scroll", &kThree, {kDown, kDown}, {0, 0, 0}, "ari.sdf", 0, 240},
        {"three files, the up arrow does nothing", &kThree, {row(1), kUp}, {0, 1, 1}, "balik.sdf", 0, 255},
        {"twelve files, one down: entries 1 to 9 and the box out of view", &kTwelve, {kDown}, {1, kNoBox, 0},
         "ari.sdf", 1, 225},
        {"twelve files, three down: entries 3 to 11", &kTwelve, times(3, kDown), {3, kNoBox, 0}, "ari.sdf", 3, 195},
        {"twelve files, four down: entries 4 to 11 and an empty ninth row", &kTwelve, times(4, kDown),
         {4, kNoBox, 0}, "ari.sdf", 4, 180},
        {"twelve files, a fifth down changes nothing", &kTwelve, times(5, kDown), {4, kNoBox, 0}, "ari.sdf", 4, 180},
        {"twelve files, the up arrow goes back as far as entries 1 to 9", &kTwelve,
         times(5, kDown) + times(5, kUp), {1, kNoBox, 0}, "ari.sdf", 1, 225},
        {"twelve files, up one from the lowest position", &kTwelve, times(4, kDown) + std::vector<Click>{kUp},
         {3, kNoBox, 0}, "ari.sdf", 3, 195},
        {"the arrows move the box with its file", &kTwelve, {row(4), kDown, kDown}, {2, 2, 4}, "ev.sdf", 2, 270},
        {"the box scrolls back into view with its file", &kTwelve, std::vector<Click>{row(4)} + times(5, kDown) + times(2, kUp), {2, 2, 4}, "ev.sdf", 2, 270},
        {"nine files, down once: entries 1 to 8 and an empty ninth row", &kNine, {kDown}, {1, kNoBox, 0}, "ari.sdf",
         1, 225},
        {"nine files, down twice: the same", &kNine, {kDown, kDown}, {1, kNoBox, 0}, "ari.sdf", 1, 225},
        {"nine files, down then up: the up arrow changes nothing", &kNine, {kDown, kUp}, {1, kNoBox, 0}, "ari.sdf",
         1, 225},
        // Picks in a scrolled list.
        {"twelve files at the lowest position, the empty ninth row picks the last", &kTwelve,
         times(4, kDown) + std::vector<Click>{row(8)}, {4, 8, 11}, "nar.sdf", 4, 360},
        {"twelve files at the lowest position, the eighth row", &kTwelve,
         times(4, kDown) + std::vector<Click>{row(7)}, {4, 7, 11}, "nar.sdf", 4, 345},
        {"twelve files, three down, the ninth row", &kTwelve, times(3, kDown) + std::vector<Click>{row(8)},
         {3, 8, 11}, "nar.sdf", 3, 360},
        {"the last file scrolled out of view: the first file, the preview kept", &kTwelve,
         times(3, kDown) + std::vector<Click>{row(8), kUp}, {2, kNoBox, 11}, "ari.sdf", 2, 375},
        {"scrolled down, a pick on the first row", &kTwelve, times(2, kDown) + std::vector<Click>{row(0)},
         {2, 0, 2}, "cicek.sdf", 2, 240},
        {"scrolled down with the box above, a click at 222 leaves it out of view", &kTwelve,
         times(2, kDown) + std::vector<Click>{list_at(222)}, {2, kNoBox, 0}, "ari.sdf", 2, 225},
        {"scrolled down with the box above, a click at 226 brings it to row 0", &kTwelve,
         times(2, kDown) + std::vector<Click>{list_at(226)}, {2, 0, 2}, "cicek.sdf", 2, 240},
    };
}

void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.what; }

class ChooserClickTest : public ChooserTest, public ::testing::WithParamInterface<ChooserCase> {};

TEST_P(ChooserClickTest, MovesTheBoxTheListAndThePreview) {
    const ChooserCase& c = GetParam();
    write_book(*c.book);
    ASSERT_NO_FATAL_FAILURE(choose(c.clicks));
    EXPECT_TRUE(shows(c.view));
    EXPECT_STREQ(pembol::fit, c.fit);
    EXPECT_EQ(pembol::sayac, c.sayac);
    EXPECT_EQ(pembol::ust, c.ust);
    EXPECT_EQ(pembol::alt, c.ust + 15);
    EXPECT_EQ(pembol::x, -1);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ChooserClickTest, ::testing::ValuesIn(chooser_cases()), support::named_by_what);

// A folder of numbered pictures, "p000.sdf" on.
std::vector<std::string> numbered_book(int count) {
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.sdf", n);
        names.push_back(name);
    }
    return names;
}

// 260 files scrolled down to entries 250 to 258; a click on one row. Every
// entry is chosen, also those from 256 on (where an 8-bit index once wrapped).
struct FarCase {
    const char* what;
    int row;
    View view;
    const char* fit;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << c.what; }

class ChooserFarDownTest : public ChooserTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(ChooserFarDownTest, EveryEntryFarDownIsChosen) {
    const FarCase& c = GetParam();
    write_book(numbered_book(260));
    ASSERT_NO_FATAL_FAILURE(choose(times(250, kDown) + std::vector<Click>{row(c.row)}));
    EXPECT_TRUE(shows(c.view));
    EXPECT_STREQ(pembol::fit, c.fit);
    EXPECT_EQ(pembol::disdosya, 261);
    EXPECT_EQ(pembol::dosyasira, 250 + c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChooserFarDownTest,
    ::testing::Values(FarCase{"entry 255", 5, {250, 5, 255}, "p255.sdf"},
                      FarCase{"entry 256", 6, {250, 6, 256}, "p256.sdf"},
                      FarCase{"entry 258", 8, {250, 8, 258}, "p258.sdf"}),
    support::named_by_what);

// A name longer than the list box and the preview's title strip is cut at
// their edges; the shorter name previewed next leaves nothing of it.
TEST_F(ChooserTest, ALongNameIsCutAndLeavesNoTraceAfterAShorterOne) {
    const std::string longest = std::string(35, 'a') + ".sdf";  // 39 characters, the longest listed
    write_book({longest, "kisa.sdf"});
    ASSERT_NO_FATAL_FAILURE(choose({row(0), row(1)}));
    EXPECT_TRUE(shows({0, 1, 1}));
    EXPECT_STREQ(pembol::fit, "kisa.sdf");
    // Right of the title strip and of the list box, over the arrows: only the artwork.
    EXPECT_EQ(count_not(325, 0, W - 1, 19, BLACK), 0);
}

// ---- From the colouring screen and back ---------------------------------

class ChooserProgramTest : public ChooserTest {
protected:
    static constexpr Click kChooseButton = {530, 440};
    static constexpr Click kWipeButton = {460, 440};
    static constexpr Click kQuitButton = {600, 440};
    static constexpr Click kLeftRoom = {100, 200};
    static constexpr Click kRedSwatch = {127, 445};  // colour 4
};

TEST_F(ChooserProgramTest, ReturningAtOnceColoursTheFirstFile) {
    write_book(kThree);
    script({kChooseButton, kReturn, kLeftRoom, kQuitButton});
    EXPECT_EQ(run_program(), 0);
    EXPECT_STREQ(pembol::fit, "ari.sdf");
    EXPECT_TRUE(test::screen_matches("colouring", colouring_picture(mark_of(0), GREEN)));
}

TEST_F(ChooserProgramTest, TheSecondNameIsColouredGreenWhateverWasPickedBefore) {
    write_book(kThree);
    script({kRedSwatch, kLeftRoom, kChooseButton, row(1), kReturn, kLeftRoom, kQuitButton});
    EXPECT_EQ(run_program(), 0);
    EXPECT_STREQ(pembol::fit, "balik.sdf");
    EXPECT_TRUE(test::screen_matches("colouring", colouring_picture(mark_of(1), GREEN)));
    // The bar is drawn afresh: the current-colour box is yellow again.
    EXPECT_EQ(pixel(18, 440), YELLOW);
    EXPECT_EQ(pembol::color, 16);
}

TEST_F(ChooserProgramTest, AfterTheWipeTheChooserStillDrawsWhite) {
    write_book(kThree);
    // The wipe redraws the picture and leaves black as the drawing colour.
    script({kWipeButton, kChooseButton});
    screen().quit();
    EXPECT_EQ(run_program(), 0);
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(shows({0, 0, 0}));
}

TEST_F(ChooserProgramTest, ScrollingTheChoiceAwayColoursTheFirstFile) {
    write_book(kTwelve);
    script({kChooseButton, kDown, kDown, kDown, row(8), kUp, kReturn, kLeftRoom});
    screen().quit();
    EXPECT_EQ(run_program(), 0);
    EXPECT_STREQ(pembol::fit, "ari.sdf");
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(test::screen_matches("colouring", colouring_picture(mark_of(0), GREEN)));
}

TEST_F(ChooserProgramTest, TheLastOf300PicturesIsColouredItself) {
    // 300 pictures: the start-up picture and 299 more.
    std::vector<std::string> book = numbered_book(299);
    book.insert(book.begin(), "default.sdf");
    write_book(book);
    // The list scrolled to its lowest position (entries 292 to 299 and an
    // empty row), then the row of entry 299, the 300th picture.
    script({kChooseButton});
    script(times(292, kDown) + std::vector<Click>{row(7), kReturn, kLeftRoom});
    screen().quit();
    EXPECT_EQ(run_program(), 0);
    EXPECT_STREQ(pembol::fit, "p298.sdf");
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(test::screen_matches("colouring", colouring_picture(mark_of(299), GREEN)));
}

TEST_F(ChooserProgramTest, AMissingArtworkEndsTheProgram) {
    write_book(kThree);
    std::remove(path("menu1.mnu").c_str());
    script({kChooseButton});
    screen().key(0x39, ' ');
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), 255);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DOSYA ACILAMADI!!!");
    EXPECT_EQ(screen().events_left(), 0u);
}

// ---- The frame and clear helpers ----------------------------------------

class ChooserHelpersTest : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        start_graphics();
    }
};

// A frame's four limits as cerceve takes them.
struct Limits {
    std::int16_t sol, ust, sag, alt;
};

std::string limits_name(const Limits& l) {
    auto n = [](int v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
    return n(l.sol) + "_" + n(l.ust) + "_" + n(l.sag) + "_" + n(l.alt);
}

struct BadFrame {
    Limits limits;
    const char* message;
};

void PrintTo(const BadFrame& c, std::ostream* os) { *os << limits_name(c.limits) << ": " << c.message; }

class ChooserBadFrameTest : public ChooserHelpersTest, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(ChooserBadFrameTest, EndsTheProgramWithItsMessage) {
    const BadFrame& c = GetParam();
    testing::internal::CaptureStdout();
    // No key wait: with nothing in the script a wait would fail the test.
    int code = run([&] { cerceve(c.limits.sol, c.limits.ust, c.limits.sag, c.limits.alt); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(code, 255);
    EXPECT_TRUE(platform::graphics_on());
    EXPECT_TRUE(screen().is_open());
    // The message at the top left of the graphics screen, and no frame.
    support::Image expected = support::screen();
    expected.text(0, 0, c.message, WHITE);
    EXPECT_TRUE(test::screen_matches("frame-message", expected));
}

INSTANTIATE_TEST_SUITE_P(OutOfTheLimits, ChooserBadFrameTest,
                         ::testing::Values(BadFrame{{1, 5, 10, 10}, "HATALI SOL KOORDINAT"},
                                           BadFrame{{2, 2, 639, 10}, "HATALI SAG KOORDINAT"},
                                           // the width is tested first
                                           BadFrame{{1, 1, 639, 479}, "HATALI SAG KOORDINAT"},
                                           BadFrame{{1, 1, 10, 479}, "HATALI SOL KOORDINAT"},
                                           BadFrame{{2, 1, 10, 479}, "HATALI UST KOORDINAT"},
                                           BadFrame{{2, -40, 10, 10}, "HATALI UST KOORDINAT"},
                                           BadFrame{{2, 2, 10, 479}, "HATALI ALT KOORDINAT"}),
                         [](const auto& info) { return limits_name(info.param.limits); });

void PrintTo(const Limits& l, std::ostream* os) { *os << limits_name(l); }

class ChooserFrameTest : public ChooserHelpersTest, public ::testing::WithParamInterface<Limits> {};

TEST_P(ChooserFrameTest, LiesTwoPixelsOutsideTheArea) {
    const Limits& c = GetParam();
    setcolor(WHITE);
    EXPECT_EQ(run([&] { cerceve(c.sol, c.ust, c.sag, c.alt); }), -1);
    support::Image expected = support::screen();
    expected.outline(c.sol - 2, c.ust - 2, c.sol + c.sag + 2, c.ust + c.alt + 2, WHITE);
    EXPECT_TRUE(test::screen_matches("frame", expected));
}

INSTANTIATE_TEST_SUITE_P(WithinTheLimits, ChooserFrameTest,
                         ::testing::Values(Limits{2, 2, 320, 15},     // the preview's name frame: (0, 0)-(324, 19)
                                           Limits{2, 22, 320, 200},   // the preview's picture frame: (0, 20)-(324, 224)
                                           Limits{2, 2, 638, 478},    // at the limits; the right and bottom lines
                                                                      // fall off the screen
                                           Limits{600, 300, 100, 150}),  // the limits do not add the corner
                         [](const auto& info) { return limits_name(info.param); });

TEST_F(ChooserHelpersTest, ClearBlanksItsRectangleAndGivesTheWholeScreenBack) {
    std::fill_n(platform::frame_for_writing(), W * H, static_cast<std::uint8_t>(4));
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, 9);
    temiz(20, 240, 180, 400);
    support::Image expected = support::screen(4);
    expected.fill(20, 240, 180, 400, BLACK);
    EXPECT_TRUE(test::screen_matches("clear", expected));
    EXPECT_EQ(platform::current_color(), YELLOW);
    EXPECT_EQ(platform::current_fill_color(), 9);
    // The viewport is the whole screen again.
    clearviewport();
    EXPECT_EQ(count_not(0, 0, W - 1, H - 1, BLACK), 0);
}

class ChooserClearHideTest : public ChooserHelpersTest, public ::testing::WithParamInterface<int> {};

// The caller has hidden the pointer this many times already.
TEST_P(ChooserClearHideTest, NestsItsHideWithTheCallers) {
    const int hidden = GetParam();
    mouseaktif();
    ASSERT_EQ(platform::mouse_visibility_counter(), 0);
    for (int n = 0; n < hidden; ++n) mousesil();
    temiz(0, 0, 320, 22);
    EXPECT_EQ(platform::mouse_visibility_counter(), -hidden);
    EXPECT_EQ(platform::mouse_visible(), hidden == 0);
}

INSTANTIATE_TEST_SUITE_P(HiddenByTheCaller, ChooserClearHideTest, ::testing::Range(0, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Times"; });

TEST_F(ChooserHelpersTest, PreviewOverwritesTheOldPictureAndKeepsTheFileOpen) {
    write_book(kThree);
    std::strcpy(pembol::fit, "default.sdf");
    ornekciz();
    std::fill_n(platform::frame_for_writing(), W * H, static_cast<std::uint8_t>(4));
    std::strcpy(pembol::fit, "balik.sdf");
    ornekciz();
    EXPECT_EQ(platform::dos_open_stream_count(), 1);
    // The name strip is blanked first; the picture area is only drawn over, so
    // what lies between the picture and its frame stays.
    support::Image expected = support::screen(4);
    draw_preview(expected, "balik.sdf", mark_of(1));
    EXPECT_TRUE(test::screen_matches("preview", expected));
    EXPECT_GT(count_not(120, 5, 120 + 8 * 9 - 1, 12, BLACK), 0);
}

}  // namespace
