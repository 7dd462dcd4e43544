// The picture chooser: its screen, the list clicks and the arrows, the preview,
// the way back to the colouring screen, and the frame and clear helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/reset.h"
#include "graphics/frame.h"
#include "platform/test_support.h"
#include "CERCEVE.h"
#include "GLOBALS.h"
#include "MOUSE.h"
#include "PEMBOL.h"
#include "graphics/graphics.h"
#include "harness.h"
#include "platform/dosfile.h"
#include "platform/mousedrv.h"
#include "written_text.h"

namespace {

using test::Canvas;
using test::PictureFile;
using test::count_not;
using test::pixel;

constexpr int W = platform::kScreenWidth;
constexpr int H = platform::kScreenHeight;

// ---- The pictures -------------------------------------------------------

// A page of the book: white, with a black frame, a wall between a left and a
// right room, and in the right room a block of the page's own colour, which
// tells the pages apart.
Canvas page(std::uint8_t mark) {
    Canvas c;
    c.frame_rect(0, 0, 319, 199, BLACK, 2);
    c.fill_rect(159, 0, 160, 199, BLACK);
    c.fill_rect(200, 50, 280, 150, mark);
    return c;
}

// Block colours: neither black, white, green (the first fill) nor yellow.
const std::uint8_t kMarks[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Twelve pictures as the list shows them; the start-up picture is one of them.
const std::vector<std::string> kTwelve = {"ari.sdf",  "balik.sdf", "cicek.sdf", "default.sdf",
                                          "ev.sdf",   "fil.sdf",   "gemi.sdf",  "inek.sdf",
                                          "kedi.sdf", "limon.sdf", "masa.sdf",  "nar.sdf"};
const std::vector<std::string> kNine(kTwelve.begin(), kTwelve.begin() + 9);
const std::vector<std::string> kThree = {"ari.sdf", "balik.sdf", "default.sdf"};

// The chooser's artwork: rows 100 to 149 hold a pattern that tells every
// pixel's place (never black or white); everything else is yellow, so a panel
// or button drawn from the wrong part of the artwork shows.
std::uint8_t menu_colour(int px, int py) {
    return py >= 100 && py < 150 ? static_cast<std::uint8_t>(1 + (px * 7 + py * 3) % 13)
                                 : static_cast<std::uint8_t>(YELLOW);
}

void write_menu(const std::string& file) {
    Canvas c;
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 320; ++px) c.px[py * 320 + px] = menu_colour(px, py);
    PictureFile::of_pixels(c.px).write(file);
}

// ---- The chooser's layout -----------------------------------------------

struct Click {
    int x, y;
    std::uint8_t buttons = 1;
};
const Click kDown = {235, 350};
const Click kUp = {235, 270};
const Click kReturn = {345, 425};
// A click on the middle of row r's name.
Click row(int r) { return {100, 248 + 15 * r}; }
Click list_at(int y) { return {100, y}; }
std::vector<Click> times(int n, Click c) { return std::vector<Click>(n, c); }
std::vector<Click> operator+(std::vector<Click> a, const std::vector<Click>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr int kNoBox = -1;

// What the chooser screen should show.
struct View {
    int first;    // index of the file on the first row
    int box_row;  // row framed by the box, or kNoBox
    int preview;  // index of the file the preview shows
};

class Image {
public:
    Image() : px_(static_cast<std::size_t>(W) * H, BLACK) {}
    void put(int x, int y, std::uint8_t c) {
        if (x >= 0 && x < W && y >= 0 && y < H) px_[y * W + x] = c;
    }
    void fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
        for (int yy = y0; yy <= y1; ++yy)
            for (int xx = x0; xx <= x1; ++xx) put(xx, yy, c);
    }
    void outline(int x0, int y0, int x1, int y1, std::uint8_t c) {
        for (int xx = x0; xx <= x1; ++xx) put(xx, y0, c), put(xx, y1, c);
        for (int yy = y0; yy <= y1; ++yy) put(x0, yy, c), put(x1, yy, c);
    }
    // Where the texts are written, white on top of everything.
    void write(const std::vector<test::Text>& texts) {
        std::vector<std::uint8_t> ink = test::texts_alone(texts);
        for (std::size_t n = 0; n < px_.size(); ++n)
            if (ink[n] == WHITE) px_[n] = WHITE;
    }
    const std::vector<std::uint8_t>& pixels() const { return px_; }

private:
    std::vector<std::uint8_t> px_;
};

// The chooser screen by its layout: the panel and the return button from the
// artwork, the list area with its names and box, and the preview.
Image chooser_screen(const std::vector<std::string>& names, const View& v) {
    Image img;
    for (int py = 220; py <= 419; ++py)
        for (int px = 0; px <= 279; ++px) img.put(px, py, menu_colour(px / 4, 100 + (py - 220) / 4));
    for (int py = 400; py <= 443; ++py)
        for (int px = 290; px <= 403; ++px) img.put(px, py, menu_colour(75 + (px - 290) / 2, 100 + (py - 400) / 2));
    img.fill(20, 240, 180, 400, BLACK);
    std::vector<test::Text> texts;
    for (int r = 0; r < 9; ++r)
        if (v.first + r < static_cast<int>(names.size())) texts.push_back({20, 245 + 15 * r, names[v.first + r]});
    if (v.box_row != kNoBox) img.outline(20, 240 + 15 * v.box_row, 120, 255 + 15 * v.box_row, WHITE);
    img.fill(0, 0, 320, 22, BLACK);
    img.outline(0, 0, 324, 19, WHITE);
    img.outline(0, 20, 324, 224, WHITE);
    Canvas shown = page(kMarks[v.preview % 12]);
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 320; ++px) img.put(2 + px, 23 + py, shown.at(px, py));
    texts.push_back({120, 5, names[v.preview]});
    img.write(texts);
    return img;
}

// The colouring screen's picture area showing page `mark`, its left room filled
// with `left_room` (or left as it is when negative).
std::vector<std::uint8_t> colouring_picture(std::uint8_t mark, int left_room = -1) {
    Canvas c = page(mark);
    if (left_room >= 0) c.fill_rect(2, 2, 158, 197, static_cast<std::uint8_t>(left_room));
    std::vector<std::uint8_t> img(static_cast<std::size_t>(W) * 400);
    for (int py = 0; py < 400; ++py)
        for (int px = 0; px < W; ++px) img[py * W + px] = c.at(px / 2, py / 2);
    return img;
}

std::string current_test() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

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
            PictureFile::of_pixels(page(kMarks[n % 12]).px).write(path(names[n]));
    }
    std::uint8_t mark_of(int n) const { return kMarks[n % 12]; }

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
    ::testing::AssertionResult shows(const View& v, const std::string& label = "") {
        return test::screen_matches("chooser-" + current_test() + label, 0, 0, chooser_screen(names_, v).pixels(), W,
                                    H);
    }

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
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, kReturn.y);
    EXPECT_STREQ(fit, "ari.sdf");
    EXPECT_EQ(sayac, 0);
    EXPECT_EQ(dosyasira, 0);
    EXPECT_EQ(disdosya, 4);
    EXPECT_EQ(sol, 20);
    EXPECT_EQ(ust, 240);
    EXPECT_EQ(sag, 120);
    EXPECT_EQ(alt, 255);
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
                  first_visit = fit;
                  // Once more, with the count and the position of the first visit left behind.
                  parsec3();
              }),
              -1);
    EXPECT_EQ(screen().events_left(), 0u);
    EXPECT_EQ(first_visit, "fil.sdf");
    EXPECT_STREQ(fit, "ari.sdf");
    EXPECT_EQ(sayac, 0);
    EXPECT_EQ(ust, 240);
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
    EXPECT_STREQ(fit, "balik.sdf");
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

TEST_F(ChooserTest, ClicksAndArrowsMoveTheBoxTheListAndThePreview) {
    const std::vector<ChooserCase> cases = chooser_cases();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const ChooserCase& c = cases[n];
        SCOPED_TRACE(c.what);
        pembol_reset();
        platform::reset_all();
        write_book(*c.book);
        ASSERT_NO_FATAL_FAILURE(choose(c.clicks));
        EXPECT_TRUE(shows(c.view, "-" + std::to_string(n)));
        EXPECT_STREQ(fit, c.fit);
        EXPECT_EQ(sayac, c.sayac);
        EXPECT_EQ(ust, c.ust);
        EXPECT_EQ(alt, c.ust + 15);
        EXPECT_EQ(x, -1);
    }
}

TEST_F(ChooserTest, FromIndex256OnFilesAreListedButNotChosen) {
    std::vector<std::string> names;
    for (int n = 0; n < 260; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.sdf", n);
        names.push_back(name);
    }
    write_book(names);
    struct Case { const char* what; int row; View view; const char* fit; };
    const Case cases[] = {
        {"entry 255 is chosen", 5, {250, 5, 255}, "p255.sdf"},
        {"entry 256 gets the box, but fit and the preview are the first file", 6, {250, 6, 0}, "p000.sdf"},
        {"entry 258 too", 8, {250, 8, 0}, "p000.sdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pembol_reset();
        platform::reset_all();
        ASSERT_NO_FATAL_FAILURE(choose(times(250, kDown) + std::vector<Click>{row(c.row)}));
        EXPECT_TRUE(shows(c.view, "-" + std::to_string(c.row)));
        EXPECT_STREQ(fit, c.fit);
        EXPECT_EQ(disdosya, 261);
        EXPECT_EQ(dosyasira, 250 + c.row);
    }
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
    EXPECT_STREQ(fit, "ari.sdf");
    EXPECT_TRUE(test::screen_matches("colouring-first", 0, 0, colouring_picture(mark_of(0), GREEN), W, 400));
}

TEST_F(ChooserProgramTest, TheSecondNameIsColouredGreenWhateverWasPickedBefore) {
    write_book(kThree);
    script({kRedSwatch, kLeftRoom, kChooseButton, row(1), kReturn, kLeftRoom, kQuitButton});
    EXPECT_EQ(run_program(), 0);
    EXPECT_STREQ(fit, "balik.sdf");
    EXPECT_TRUE(test::screen_matches("colouring-second", 0, 0, colouring_picture(mark_of(1), GREEN), W, 400));
    // The bar is drawn afresh: the current-colour box is yellow again.
    EXPECT_EQ(pixel(18, 440), YELLOW);
    EXPECT_EQ(color, 16);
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
    EXPECT_STREQ(fit, "ari.sdf");
    ASSERT_NO_FATAL_FAILURE(bring_back_shown());
    EXPECT_TRUE(test::screen_matches("colouring-scrolled-away", 0, 0, colouring_picture(mark_of(0), GREEN), W, 400));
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

TEST_F(ChooserHelpersTest, FramesOutOfTheirLimitsEndTheProgramWithTheirMessage) {
    struct Case { std::int16_t sol, ust, sag, alt; const char* message; };
    const Case cases[] = {
        {1, 5, 10, 10, "HATALI SOL KOORDINAT"},
        {2, 2, 639, 10, "HATALI SAG KOORDINAT"},
        {1, 1, 639, 479, "HATALI SAG KOORDINAT"},  // the width is tested first
        {1, 1, 10, 479, "HATALI SOL KOORDINAT"},
        {2, 1, 10, 479, "HATALI UST KOORDINAT"},
        {2, -40, 10, 10, "HATALI UST KOORDINAT"},
        {2, 2, 10, 479, "HATALI ALT KOORDINAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + std::string(" for ") + std::to_string(c.sol) + ", " + std::to_string(c.ust) + ", " +
                     std::to_string(c.sag) + ", " + std::to_string(c.alt));
        platform::reset_all();
        start_graphics();
        testing::internal::CaptureStdout();
        // No key wait: with nothing in the script a wait would fail the test.
        int code = run([&] { cerceve(c.sol, c.ust, c.sag, c.alt); });
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        EXPECT_EQ(code, 255);
        EXPECT_TRUE(platform::graphics_on());
        EXPECT_TRUE(screen().is_open());
        // The message at the top left of the graphics screen, and no frame.
        EXPECT_TRUE(test::screen_matches("frame-message", 0, 0, test::texts_alone({{0, 0, c.message}}), W, H));
    }
}

TEST_F(ChooserHelpersTest, FramesWithinTheLimitsLieTwoPixelsOutsideTheArea) {
    struct Case { std::int16_t sol, ust, sag, alt; };
    const Case cases[] = {
        {2, 2, 320, 15},     // the preview's name frame: (0, 0)-(324, 19)
        {2, 22, 320, 200},   // the preview's picture frame: (0, 20)-(324, 224)
        {2, 2, 638, 478},    // at the limits; the right and bottom lines fall off the screen
        {600, 300, 100, 150},  // the limits do not add the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sol) + ", " + std::to_string(c.ust) + ", " + std::to_string(c.sag) + ", " +
                     std::to_string(c.alt));
        clearviewport();
        setcolor(WHITE);
        EXPECT_EQ(run([&] { cerceve(c.sol, c.ust, c.sag, c.alt); }), -1);
        Image expected;
        expected.outline(c.sol - 2, c.ust - 2, c.sol + c.sag + 2, c.ust + c.alt + 2, WHITE);
        EXPECT_TRUE(test::screen_matches("frame", 0, 0, expected.pixels(), W, H));
    }
}

TEST_F(ChooserHelpersTest, ClearBlanksItsRectangleAndGivesTheWholeScreenBack) {
    std::fill_n(platform::frame_for_writing(), W * H, static_cast<std::uint8_t>(4));
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, 9);
    temiz(20, 240, 180, 400);
    Image expected;
    expected.fill(0, 0, W - 1, H - 1, 4);
    expected.fill(20, 240, 180, 400, BLACK);
    EXPECT_TRUE(test::screen_matches("clear", 0, 0, expected.pixels(), W, H));
    EXPECT_EQ(platform::current_color(), YELLOW);
    EXPECT_EQ(platform::current_fill_color(), 9);
    // The viewport is the whole screen again.
    clearviewport();
    EXPECT_EQ(count_not(0, 0, W - 1, H - 1, BLACK), 0);
}

TEST_F(ChooserHelpersTest, ClearNestsItsHideWithTheCallers) {
    for (int hidden = 0; hidden <= 3; ++hidden) {
        SCOPED_TRACE("hidden " + std::to_string(hidden) + " times by the caller");
        while (platform::mouse_visibility_counter() < 0) mouseaktif();
        for (int n = 0; n < hidden; ++n) mousesil();
        temiz(0, 0, 320, 22);
        EXPECT_EQ(platform::mouse_visibility_counter(), -hidden);
        EXPECT_EQ(platform::mouse_visible(), hidden == 0);
    }
}

TEST_F(ChooserHelpersTest, PreviewOverwritesTheOldPictureAndKeepsTheFileOpen) {
    write_book(kThree);
    std::strcpy(fit, "default.sdf");
    ornekciz();
    std::fill_n(platform::frame_for_writing(), W * H, static_cast<std::uint8_t>(4));
    std::strcpy(fit, "balik.sdf");
    ornekciz();
    EXPECT_EQ(platform::dos_open_stream_count(), 1);
    // The name strip is blanked first; the picture area is only drawn over, so
    // what lies between the picture and its frame stays.
    Image expected;
    expected.fill(0, 0, W - 1, H - 1, 4);
    expected.fill(0, 0, 320, 22, BLACK);
    expected.outline(0, 0, 324, 19, WHITE);
    expected.outline(0, 20, 324, 224, WHITE);
    Canvas shown = page(mark_of(1));
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 320; ++px) expected.put(2 + px, 23 + py, shown.at(px, py));
    expected.write({{120, 5, "balik.sdf"}});
    EXPECT_TRUE(test::screen_matches("preview", 0, 0, expected.pixels(), W, H));
    EXPECT_GT(count_not(120, 5, 120 + 8 * 9 - 1, 12, BLACK), 0);
}

}  // namespace
