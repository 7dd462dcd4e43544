// --photo on phone photos of a drawing on paper: the paper found on the table and
// straightened, the paper's printed lines gone, pencil kept, and a blank or
// faint photo never taken for a good page.
#include <gtest/gtest.h>

#include <cmath>

#include "pagemaker/convert.h"
#include "pagemaker/paper.h"
#include "pagemaker/regions.h"
#include "paper_photos.h"

namespace {

using fixtures::PaperPhoto;

struct Made {
    std::vector<std::uint8_t> page;
    psdf::PageReport report;
    std::vector<std::string> warnings;  // the conversion's
};

Made photo_page(const PaperPhoto& how) {
    psdf::ConvertOptions o;
    o.photo = true;
    Made m;
    m.page = psdf::to_picture(fixtures::paper_photo(how), o, "photo.jpg", &m.warnings);
    m.report = psdf::analyse_page(m.page);
    return m;
}

int ink_of(const Made& m) { return m.report.colour_count[sdfformat::kBlack]; }

PaperPhoto at_a_slant() {
    PaperPhoto s;
    const double corners[4][2] = {{150, 40}, {820, 115}, {765, 610}, {55, 515}};
    std::copy(&corners[0][0], &corners[0][0] + 8, &s.corners[0][0]);
    return s;
}

// Only lined paper in the photo, the phone turned `degrees` (clockwise).
PaperPhoto turned_paper(double degrees) {
    PaperPhoto s;
    s.table = false;
    s.ruled = 26;
    s.margin_line = true;
    const double a = degrees * 3.14159265358979323846 / 180, half_x = 470, half_y = 330;
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        s.corners[k][0] = 450 + std::cos(a) * sx[k] * half_x - std::sin(a) * sy[k] * half_y;
        s.corners[k][1] = 320 + std::sin(a) * sx[k] * half_x + std::cos(a) * sy[k] * half_y;
    }
    return s;
}

TEST(PaperPhoto, ComesOutWithNoBorderNoPrintedLinesAndEveryShapeClosed) {
    struct Case {
        const char* what;
        PaperPhoto how;
    };
    std::vector<Case> cases;
    cases.push_back({"on a dark table", PaperPhoto{}});
    cases.push_back({"at a slant", at_a_slant()});
    PaperPhoto cream;
    cream.paper = {242, 226, 188};
    cases.push_back({"cream paper", cream});
    PaperPhoto lined;
    lined.ruled = 26;
    lined.margin_line = true;
    cases.push_back({"lined paper with a red margin", lined});
    PaperPhoto lined_slant = at_a_slant();
    lined_slant.ruled = 30;
    lined_slant.margin_line = true;
    cases.push_back({"lined paper at a slant", lined_slant});
    PaperPhoto cut_off = at_a_slant();
    cut_off.corners[2][0] = 790;
    cut_off.corners[2][1] = 720;  // its bottom right corner off the photo
    cut_off.corners[3][1] = 610;
    cases.push_back({"running off the photo", cut_off});
    PaperPhoto along;
    along.ruled = 40;  // the wall's top lies along a rule
    along.ink = 60;
    cases.push_back({"a pencil line along a ruled line", along});
    PaperPhoto squares;
    squares.ruled = 24;
    squares.squared = true;
    squares.grey_rules = true;
    cases.push_back({"grey squared paper", squares});
    PaperPhoto pencil;
    pencil.ink = 20;
    cases.push_back({"pencil 20 levels darker than the paper", pencil});
    PaperPhoto only_paper;
    only_paper.table = false;
    cases.push_back({"only paper in the photo", only_paper});
    cases.push_back({"only lined paper, the phone turned 3 degrees", turned_paper(3)});
    cases.push_back({"only lined paper, the phone turned 6 degrees back", turned_paper(-6)});
    PaperPhoto shadowed = only_paper;
    shadowed.shadow = true;
    cases.push_back({"only paper, a shadow across its right third", shadowed});

    const int plain_ink = ink_of(photo_page(PaperPhoto{}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made m = photo_page(c.how);
        const auto& r = m.report;
        // The five shapes, each closed, and the paper round them as one region.
        EXPECT_EQ(static_cast<std::size_t>(fixtures::kPaperPhotoRegions), r.regions.size());
        EXPECT_EQ(fixtures::kPaperPhotoRegions - 1, r.closed_regions);
        EXPECT_EQ(1, r.edge_regions);
        EXPECT_TRUE(r.faults.empty()) << r.faults.front();
        EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
        // No border: the table, the paper's edge and its shadow are gone.
        int border_ink = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if ((x < 4 || y < 4 || x >= 316 || y >= 196) && m.page[y * 320 + x] == sdfformat::kBlack) ++border_ink;
        EXPECT_EQ(0, border_ink);
        // No printed lines: about as much ink as the drawing on plain paper
        // (a ruled line across the page alone is 300 pixels).
        if (c.how.table) {
            EXPECT_NEAR(plain_ink, ink_of(m), plain_ink / 8);
        }
    }
}

TEST(PaperPhoto, FindsThePapersCornersOrNoneWhenThePhotoShowsOnlyPaper) {
    const PaperPhoto slant = at_a_slant();
    const psdf::Paper found = psdf::find_paper(fixtures::paper_photo(slant));
    ASSERT_TRUE(found.found);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(slant.corners[k][0], found.corners[k].x, 6) << "corner " << k;
        EXPECT_NEAR(slant.corners[k][1], found.corners[k].y, 6) << "corner " << k;
    }
    PaperPhoto only_paper;
    only_paper.table = false;
    EXPECT_FALSE(psdf::find_paper(fixtures::paper_photo(only_paper)).found);
    // A shadow across the paper is no table: the drawing in it stays.
    only_paper.shadow = true;
    EXPECT_FALSE(psdf::find_paper(fixtures::paper_photo(only_paper)).found);
    // Paper on white: no table to tell it from.
    PaperPhoto white_table;
    white_table.table_colour = {240, 240, 238};
    EXPECT_FALSE(psdf::find_paper(fixtures::paper_photo(white_table)).found);
}

TEST(PaperPhoto, ABlankOrFaintPhotoIsNeverAGoodPage) {
    struct Case {
        const char* what;
        bool drawing;
        double ink;
        int grain;
        const char* says;  // the conversion's warning begins so
    };
    const Case cases[] = {
        {"blank paper", false, 0, 3, "almost no ink found"},
        {"lines 6 levels darker", true, 6, 3, "almost no ink found"},
        {"lines 12 levels darker", true, 12, 3, "the lines are too faint"},
        {"lines 20 levels darker on coarse grain", true, 20, 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaperPhoto how;
        how.drawing = c.drawing;
        how.ink = c.ink;
        how.grain = c.grain;
        const Made m = photo_page(how);
        const bool warned = !m.warnings.empty();
        if (*c.says) {
            ASSERT_TRUE(warned);
            EXPECT_EQ(0u, m.warnings[0].rfind(c.says, 0)) << m.warnings[0];
        }
        // Said to be too faint, or failed by the check: never simply good.
        EXPECT_TRUE(warned || !m.report.faults.empty()) << m.report.regions.size() << " regions";
        if (!c.drawing) {
            ASSERT_FALSE(m.report.faults.empty());
            EXPECT_EQ(0u, m.report.faults[0].rfind("no drawing found", 0)) << m.report.faults[0];
        }
    }
}

}  // namespace
