// The picture chooser in the real window: "RESIM SEC" opens it over the whole
// screen with the bundled chooser artwork, the list of the folder's pictures,
// a box around the selected row and the selected picture's preview; a click on
// a name previews it, the arrows scroll, and the return button colours it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The program's own decoder draws the reference artwork.
#include "dos/reset.h"
#include "dos/frame.h"
#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "dos/graphics.h"
#include "dos/backend.h"
#include "backends/headless/headless.h"
#include "session.h"

namespace e2e {
namespace {

// ------------------------------------------------------------ pictures

// Fixture page k: a white page with two outlined regions and a coloured bar,
// all three placed and sized by k, so that no two pages look alike.
std::vector<std::uint8_t> page(int k) {
    support::Image p = support::page();
    p.outline(10 + 3 * k, 10, 150, 100 + 5 * k, kBlack);  // region A
    p.outline(170, 30, 300 - 4 * k, 180, kBlack);         // region B
    p.fill(20, 165, 60 + 5 * k, 185, static_cast<std::uint8_t>(1 + k % 14));
    return p.px;
}

// A screen point inside region A of every fixture page (shown at double size).
constexpr std::pair<int, int> kInA{200, 120};

// The chooser's artwork as the program's own decoder draws it from `file`: the
// panel, source (0, 100)-(70, 150) at four times at (0, 220), and the return
// button, source (75, 100)-(132, 122) at twice at (290, 400), on a black screen.
Screen artwork(const std::string& file) {
    platform::HeadlessBackend backend;
    platform::set_backend(&backend);
    platform::reset_all();
    pembol_reset();
    std::int16_t driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    dosyaac(file.c_str());
    parcaciz(0, 100, 70, 150, 0, 220, 16);
    parcaciz(75, 100, 132, 122, 290, 400, 8);
    Screen s;
    s.px.assign(platform::frame(), platform::frame() + kWidth * kHeight);
    closegraph();
    platform::reset_all();
    pembol_reset();
    platform::set_backend(nullptr);
    return s;
}

// ------------------------------------------------------------ expected screens

// What the chooser shows: which file is in the first row, which row (if any)
// has the box, and which file the preview shows.
struct ChooserState {
    int first = 0;
    int box_row = 0;  // -1: none
    int previewed = 0;
};

// The chooser screen over the artwork: the list area (20, 240)-(180, 400)
// blanked, up to nine names from (20, 245) on, 15 pixels apart, in white; the
// box (20, 240 + 15r)-(120, 255 + 15r) in white; the preview's name frame
// (0, 0)-(324, 19) with the name at (120, 5), and its picture frame
// (0, 20)-(324, 224) with the picture at actual size at (2, 23). Drawn from the
// layout on purpose, not with the program's drawing calls; only the artwork
// under it comes from the program's decoder.
Screen chooser_screen(const Screen& art, const std::vector<std::string>& names,
                      const std::vector<std::vector<std::uint8_t>>& pictures, ChooserState c) {
    Screen s = art;
    s.fill(20, 240, 180, 400, kBlack);
    for (int row = 0; row < 9 && c.first + row < static_cast<int>(names.size()); ++row)
        s.text(20, 245 + 15 * row, names[c.first + row], kWhite);
    if (c.box_row >= 0) s.outline(20, 240 + 15 * c.box_row, 120, 255 + 15 * c.box_row, kWhite);
    s.fill(0, 0, 320, 22, kBlack);
    s.outline(0, 0, 324, 19, kWhite);
    s.text(120, 5, names[c.previewed], kWhite);
    s.outline(0, 20, 324, 224, kWhite);
    support::Image preview = support::page();
    preview.px = pictures[c.previewed];
    s.paste(preview, 2, 23);
    return s;
}

// ------------------------------------------------------------ fixture

// The screen points of the chooser.
constexpr std::pair<int, int> kDownArrow{235, 350};
std::pair<int, int> row_point(int row) { return {40, 250 + 15 * row}; }

class ChooserTest : public WindowSession {
protected:
    // The folder: the pictures under these names (in the order the list shows
    // them, by name), default.sdf among them, and a copy of the bundled
    // chooser artwork.
    void make_folder(const std::vector<std::string>& names) {
        names_ = names;
        for (std::size_t k = 0; k < names.size(); ++k) {
            pictures_.push_back(page(static_cast<int>(k)));
            write_picture(folder_.file(names[k]), pictures_.back());
        }
        std::filesystem::copy_file(std::string(PICTURES_DIR) + "/menu1.mnu", folder_.file("menu1.mnu"));
        art_ = artwork(folder_.file("menu1.mnu"));
    }
    const std::vector<std::uint8_t>& picture(const std::string& name) const {
        for (std::size_t k = 0; k < names_.size(); ++k)
            if (names_[k] == name) return pictures_[k];
        throw std::invalid_argument(name);
    }
    Screen chooser(ChooserState c) const { return chooser_screen(art_, names_, pictures_, c); }

    // From the colouring screen into the chooser, which shows the first file.
    void enter_chooser() {
        ASSERT_TRUE(shows(colouring_screen(picture("default.sdf"))));
        ASSERT_TRUE(click({kChoose}));
        ASSERT_TRUE(shows(chooser({0, 0, 0})));
    }
    // Back to colouring the file at `index`; then a pick and a fill there.
    void return_and_colour(int index) {
        ASSERT_TRUE(click({kChooserReturn}));
        Screen want = colouring_screen(pictures_[index]);
        ASSERT_TRUE(shows(want));
        ASSERT_TRUE(click({swatch(12), kInA}));
        picked(want, 12);
        fill(want, kInA, 12);
        EXPECT_TRUE(shows(want));
    }

    std::vector<std::string> names_;
    std::vector<std::vector<std::uint8_t>> pictures_;
    Screen art_;
};

// ------------------------------------------------------------ tests

TEST_F(ChooserTest, TheArtworkDrawnByTheProgramsDecoderIsThere) {
    // The reference itself: the panel and the button cover their rectangles
    // and nothing else, so the comparisons below check both where they are.
    make_folder({"default.sdf"});
    int outside = 0, panel = 0, button = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (art_.at(x, y) == kBlack) continue;
            if (x <= 279 && y >= 220 && y <= 419) ++panel;
            else if (x >= 290 && x <= 403 && y >= 400 && y <= 443) ++button;
            else ++outside;
        }
    EXPECT_GT(panel, 0);
    EXPECT_GT(button, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(ChooserTest, ANameClickedIsPreviewedAndReturningColoursIt) {
    start_server();
    make_folder({"ari.sdf", "balik.sdf", "default.sdf"});
    start_pembol(folder_.path());
    enter_chooser();

    ASSERT_TRUE(click({row_point(1)}));
    ASSERT_TRUE(shows(chooser({0, 1, 1})));

    return_and_colour(1);
}

TEST_F(ChooserTest, ReturningAtOnceColoursTheFirstFile) {
    start_server();
    make_folder({"ari.sdf", "balik.sdf", "default.sdf"});
    start_pembol(folder_.path());
    enter_chooser();
    return_and_colour(0);
}

TEST_F(ChooserTest, TheDownArrowScrollsTheListAndARowOfItCanBeChosen) {
    start_server();
    std::vector<std::string> names;
    for (int k = 1; k <= 11; ++k) names.push_back("bild" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".sdf");
    names.push_back("default.sdf");
    make_folder(names);
    start_pembol(folder_.path());
    enter_chooser();

    // Entries 1 to 9; the box went up with the first file, out of sight; the
    // preview stays.
    ASSERT_TRUE(click({kDownArrow}));
    ASSERT_TRUE(shows(chooser({1, -1, 0})));

    // The top row is entry 1 now.
    ASSERT_TRUE(click({row_point(0)}));
    ASSERT_TRUE(shows(chooser({1, 0, 1})));

    return_and_colour(1);
}

}  // namespace
}  // namespace e2e
