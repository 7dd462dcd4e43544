// --photo on photos as a phone takes them (phone_photos.h): every kind of
// paper, table, pen and light, a soft shadow across each edge and corner,
// each page measured against its clean drawing's page; and a photo whose
// paper cannot be found is said to be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "fixtures.h"
#include "pagemaker/convert.h"
#include "pagemaker/regions.h"
#include "phone_photos.h"

namespace {

using fixtures::Paper;
using fixtures::Pen;
using fixtures::PhonePhoto;
using fixtures::Shadow;
using fixtures::Table;

// How much of the lines must agree, both ways; and how much of a page's ink
// may lie off the drawing's lines at most: a printed rule left across the
// page would be about a tenth of it.
constexpr double kAgreeing = 0.85;
constexpr double kStray = 0.05;

struct Made {
    std::vector<std::uint8_t> page, reference;
    psdf::PageReport report, reference_report;
    std::vector<std::string> warnings;
};

Made make(const PhonePhoto& how, const std::string& dir) {
    Made m;
    psdf::ConvertOptions photo;
    photo.photo = true;
    m.page = psdf::to_picture(fixtures::phone_photo(how, dir), photo, "photo.jpg", &m.warnings);
    psdf::ConvertOptions drawing;
    drawing.lineart = true;
    drawing.fit = true;
    m.reference = psdf::to_picture(fixtures::clean_drawing(how, 1200), drawing, "drawing.png");
    m.report = psdf::analyse_page(m.page);
    m.reference_report = psdf::analyse_page(m.reference);
    return m;
}

struct Case {
    std::string what;
    PhonePhoto how;
};

std::vector<Case> kinds() {
    std::vector<Case> cases;
    auto add = [&](const std::string& what, auto change) {
        PhonePhoto how;
        how.seed = static_cast<std::uint32_t>(cases.size() + 1);
        change(how);
        cases.push_back({what, how});
    };
    add("white paper on a wood table, pen", [](PhonePhoto&) {});
    add("cream paper on a dark table, felt-tip", [](PhonePhoto& h) {
        h.paper = Paper::kCream;
        h.table = Table::kDark;
        h.pen = Pen::kFeltTip;
    });
    add("grey paper on a white table", [](PhonePhoto& h) {
        h.paper = Paper::kGrey;
        h.table = Table::kLight;
    });
    add("white paper on a pale table, with vignette", [](PhonePhoto& h) {
        h.table = Table::kPale;
        h.vignette = 0.45;
    });
    add("lined paper with a red margin", [](PhonePhoto& h) { h.paper = Paper::kLined; });
    add("squared paper under a gradient", [](PhonePhoto& h) {
        h.paper = Paper::kSquared;
        h.gradient = 0.45;
    });
    add("squared paper, pencil", [](PhonePhoto& h) {
        h.paper = Paper::kSquared;
        h.pen = Pen::kPencil;
    });
    add("pencil on white", [](PhonePhoto& h) { h.pen = Pen::kPencil; });
    add("a disc filled in with felt-tip", [](PhonePhoto& h) {
        h.filled_disc = true;
        h.pen = Pen::kFeltTip;
    });
    add("a disc filled in with pencil, in a shadow", [](PhonePhoto& h) {
        h.filled_disc = true;
        h.pen = Pen::kPencil;
        h.shadows.push_back({0.55, 1.0, 0.4, 0.3, 0.06});
    });
    add("a sharp-edged shadow 45 % deep wholly inside the paper", [](PhonePhoto& h) {
        h.shadows.push_back({0.5, 0.5, 0.45, 0.3, 0.02});
    });
    add("steep perspective, turned", [](PhonePhoto& h) {
        h.tilt = 28;
        h.lean = 12;
        h.turn = -9;
        h.size = 0.6;
    });
    add("the paper running off the photo", [](PhonePhoto& h) {
        h.centre_x = 0.6;
        h.centre_y = 0.58;
        h.size = 0.8;
    });
    add("JPEG quality 60, noisy", [](PhonePhoto& h) {
        h.jpeg_quality = 60;
        h.noise = 6;
    });
    // Soft shadows 35 to 45 % deep across each edge's middle and each corner.
    const double places[8][2] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const char* names[8] = {"top edge", "right edge", "bottom edge", "left edge",
                            "top left corner", "top right corner", "bottom right corner", "bottom left corner"};
    for (int k = 0; k < 8; ++k) {
        const double strength = 0.35 + 0.05 * (k % 3);
        add(std::string("a shadow ") + std::to_string(std::lround(strength * 100)) + " % deep across the " + names[k],
            [&](PhonePhoto& h) {
                h.shadows.push_back({places[k][0], places[k][1], strength, 0.28, 0.05});
                if (k % 2) h.paper = Paper::kLined;
            });
    }
    return cases;
}

TEST(PhonePhoto, EachKindGivesItsDrawingsPageWithNoFrameAndNoGrid) {
    fixtures::TempDir dir;
    for (const Case& c : kinds()) {
        SCOPED_TRACE(c.what);
        const Made m = make(c.how, dir.path());
        const fixtures::Agreement a = fixtures::agreement(m.page, m.reference);
        // The measure, to read: how well the lines agree each way.
        std::printf("  %-56s page on drawing %5.1f %%, drawing on page %5.1f %%\n", c.what.c_str(),
                    100 * a.page_on_reference, 100 * a.reference_on_page);
        EXPECT_GE(a.page_on_reference, kAgreeing) << "stray ink: the table, a frame or the paper's lines";
        EXPECT_GE(a.reference_on_page, kAgreeing) << "lost lines";
        EXPECT_LE(1 - a.page_on_reference, kStray) << "grid residue, or the table";
        // The drawing's regions, each closed, and a page the check passes
        // without a word (no frame, no silhouette, nothing too small).
        EXPECT_EQ(m.reference_report.regions.size(), m.report.regions.size());
        EXPECT_TRUE(m.report.faults.empty()) << m.report.faults.front();
        EXPECT_TRUE(m.report.warnings.empty()) << m.report.warnings.front();
        EXPECT_EQ(0u, m.report.frame_sides);
        EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
    }
}

TEST(PhonePhoto, APhotoOfTwelveMegapixelsComesOutAsASmallOne) {
    fixtures::TempDir dir;
    PhonePhoto big;
    big.width = 4032;
    big.height = 3024;
    big.shadows.push_back({1, 1, 0.4, 0.3, 0.05});
    const Made m = make(big, dir.path());
    const fixtures::Agreement a = fixtures::agreement(m.page, m.reference);
    EXPECT_GE(a.page_on_reference, kAgreeing);
    EXPECT_GE(a.reference_on_page, kAgreeing);
    EXPECT_TRUE(m.report.faults.empty()) << m.report.faults.front();
    EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
}

TEST(PhonePhoto, ADoubtfulPhotoIsNeverASilentGoodPage) {
    fixtures::TempDir dir;
    struct Doubt {
        const char* what;
        PhonePhoto how;
        const char* says;  // the conversion's warning begins so
    };
    std::vector<Doubt> doubts;
    PhonePhoto checked;
    checked.table = Table::kChecked;  // a tablecloth whose white squares run into the paper
    doubts.push_back({"paper on a checked tablecloth", checked, "no paper found"});
    PhonePhoto white;
    white.table = Table::kLight;  // the paper's own shade: no edge to find
    doubts.push_back({"white paper on a white table", white, "no edge of the paper in the photo"});
    PhonePhoto deep;
    deep.shadows.push_back({0.8, 0.5, 0.7, 0.35, 0.05});
    doubts.push_back({"a shadow taking 70 % of the light", deep, "the light was very uneven"});
    PhonePhoto faint;
    faint.pen = Pen::kPencil;
    faint.ink_scale = 0.12;
    doubts.push_back({"a pencil barely darker than the paper", faint, "the lines are too faint"});
    for (const Doubt& d : doubts) {
        SCOPED_TRACE(d.what);
        const Made m = make(d.how, dir.path());
        bool said = false;
        for (const auto& w : m.warnings) said = said || w.rfind(d.says, 0) == 0;
        EXPECT_TRUE(said) << (m.warnings.empty() ? "no warning" : m.warnings.front());
    }
}

}  // namespace

namespace {

// Photos of odd sizes and contents never break the page-maker: a page comes
// out (a blank or unfindable one says so), whatever is given.
TEST(PhonePhoto, OddSizesAndContentsStillMakeAPage) {
    struct Odd {
        const char* what;
        int width, height;
        std::uint8_t r, g, b, a;
    };
    const Odd odds[] = {
        {"one pixel", 1, 1, 255, 255, 255, 255},     {"a single row", 3000, 1, 0, 0, 0, 255},
        {"a single column", 1, 3000, 255, 255, 255, 255}, {"a thin strip", 17, 4000, 90, 60, 40, 255},
        {"all black", 640, 480, 0, 0, 0, 255},       {"clear", 800, 600, 0, 0, 0, 0},
        {"just over the work size", 1801, 1799, 240, 240, 236, 255},
    };
    for (const Odd& o : odds) {
        SCOPED_TRACE(o.what);
        psdf::RgbaImage img;
        img.width = o.width;
        img.height = o.height;
        img.rgba.resize(4 * static_cast<std::size_t>(o.width) * o.height);
        for (std::size_t k = 0; k < img.rgba.size(); k += 4) {
            img.rgba[k] = o.r;
            img.rgba[k + 1] = o.g;
            img.rgba[k + 2] = o.b;
            img.rgba[k + 3] = o.a;
        }
        psdf::ConvertOptions photo;
        photo.photo = true;
        std::vector<std::string> warnings;
        const auto page = psdf::to_picture(img, photo, "odd.png", &warnings);
        EXPECT_EQ(static_cast<std::size_t>(sdfformat::kPixels), page.size());
        const auto r = psdf::analyse_page(page);
        // Nothing to colour is never a good page.
        EXPECT_FALSE(r.faults.empty() && r.warnings.empty() && warnings.empty());
    }
}

}  // namespace
