// encode from the outside on photos and scans: JPEG, --photo, Otsu's
// threshold and --threshold, the EXIF orientation, and --fit's closed edge.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "pagemaker/regions.h"
#include "paper_photos.h"
#include "tool_run.h"

namespace {

using fixtures::lines;
using fixtures::Page;
using fixtures::TempDir;
using fixtures::tool;

// A grey page as the RGB samples of a JPEG, with the warm tint of paper
// under a lamp.
std::vector<std::uint8_t> tinted(const Page& grey) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * grey.px.size());
    for (std::uint8_t v : grey.px) {
        rgb.push_back(static_cast<std::uint8_t>(std::min(255, v + 10)));
        rgb.push_back(v);
        rgb.push_back(static_cast<std::uint8_t>(std::max(0, v - 15)));
    }
    return rgb;
}

psdf::PageReport regions_of(const std::string& sdf) {
    return psdf::analyse_page(sdfformat::expand_runs(fixtures::read_bytes(sdf)));
}

struct PhotoSize {
    int w, h;
    // Plain line art of the photo at full size is grain and shadow, and fails
    // the check; fitted, its specks are cleaned and the page passes, yet the
    // boxes in the shadow are lost.
    bool plain_fails_check;
};

class PhotoSizes : public ::testing::TestWithParam<PhotoSize> {};

TEST_P(PhotoSizes, PhotoKeepsTheDrawingWherePlainLineArtLosesIt) {
    const auto [w, h, plain_fails_check] = GetParam();
    TempDir dir;
    fixtures::write_jpeg(dir / "photo.jpg", w, h, tinted(fixtures::photographed_boxes(w, h)), 3, 85);
    const std::vector<std::string> fit = w == 320 && h == 200 ? std::vector<std::string>{} : std::vector<std::string>{"--fit"};
    auto encode = [&](const std::string& mode, const std::string& out) {
        std::vector<std::string> args = {"encode", mode};
        args.insert(args.end(), fit.begin(), fit.end());
        args.insert(args.end(), {dir / "photo.jpg", dir / out});
        return tool(args);
    };
    const auto photo = encode("--photo", "photo.sdf");
    ASSERT_EQ(0, photo.code) << photo.err;
    const auto good = tool({"check", dir / "photo.sdf"});
    EXPECT_EQ(0, good.code) << good.err;
    EXPECT_EQ(10u, regions_of(dir / "photo.sdf").regions.size());  // the nine boxes and the paper

    ASSERT_EQ(0, encode("--lineart", "plain.sdf").code);
    const auto bad = tool({"check", dir / "plain.sdf"});
    if (plain_fails_check) {
        EXPECT_EQ(1, bad.code) << bad.out;
    }
    EXPECT_NE(10u, regions_of(dir / "plain.sdf").regions.size());
}

INSTANTIATE_TEST_SUITE_P(Cli, PhotoSizes, ::testing::Values(PhotoSize{320, 200, true}, PhotoSize{960, 600, false}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

TEST(Cli, LineArtPicksItsThresholdUnlessGivenOne) {
    TempDir dir;
    const Page light = fixtures::three_boxes(190, 250);
    fixtures::write_grey_png(dir / "light.png", 320, 200, light.px);
    ASSERT_EQ(0, tool({"encode", "--lineart", dir / "light.png", dir / "picked.sdf"}).code);
    EXPECT_EQ(0, tool({"check", dir / "picked.sdf"}).code);
    EXPECT_EQ(4u, regions_of(dir / "picked.sdf").regions.size());
    // At mid grey the light lines vanish; at 220 they are back.
    ASSERT_EQ(0, tool({"encode", "--lineart", "--threshold", "128", dir / "light.png", dir / "mid.sdf"}).code);
    const auto blank = tool({"check", dir / "mid.sdf"});
    EXPECT_EQ(1, blank.code);
    EXPECT_NE(std::string::npos, blank.err.find("no drawing found: almost no ink")) << blank.err;
    ASSERT_EQ(0, tool({"encode", "--lineart", "--threshold=220", dir / "light.png", dir / "high.sdf"}).code);
    EXPECT_EQ(sdfformat::expand_runs(fixtures::read_bytes(dir / "picked.sdf")),
              sdfformat::expand_runs(fixtures::read_bytes(dir / "high.sdf")));
}

TEST(Cli, AJpegIsTurnedTheWayUpItsOrientationSays) {
    // A photo taken with the phone upright: stored 200 wide and 320 high,
    // tagged "turn a quarter clockwise". Turned, it is a whole picture, so no
    // --fit is needed; a black block in the stored image's bottom left must
    // come out at the picture's top left.
    TempDir dir;
    Page stored(200, 320, 255);
    stored.fill(0, 280, 39, 319, 0);
    fixtures::write_jpeg(dir / "upright.jpg", 200, 320, stored.px, 1, 95, 6);
    const auto r = tool({"encode", "--lineart", dir / "upright.jpg", dir / "p.sdf"});
    ASSERT_EQ(0, r.code) << r.err;
    const auto px = sdfformat::expand_runs(fixtures::read_bytes(dir / "p.sdf"));
    EXPECT_EQ(0, px[20 * 320 + 20]);
    EXPECT_EQ(15, px[180 * 320 + 20]);
    EXPECT_EQ(15, px[20 * 320 + 300]);
    // Without the tag the same file is 200 x 320, not a picture.
    fixtures::write_jpeg(dir / "untagged.jpg", 200, 320, stored.px, 1, 95);
    const auto untagged = tool({"encode", "--lineart", dir / "untagged.jpg", dir / "q.sdf"});
    EXPECT_EQ(1, untagged.code);
    EXPECT_NE(std::string::npos, untagged.err.find("image is 200 x 320")) << untagged.err;
}

TEST(Cli, FitKeepsAJigsawsPiecesUnlessToldNoFrame) {
    // 3 x 3 pieces cut by the image's edge, twice as wide as a picture: fitted
    // with white bands above and below.
    TempDir dir;
    Page jigsaw(640, 200, 255);
    for (int k = 1; k < 3; ++k) {
        jigsaw.fill(640 * k / 3 - 2, 0, 640 * k / 3 + 1, 199, 0);
        jigsaw.fill(0, 200 * k / 3 - 2, 639, 200 * k / 3 + 1, 0);
    }
    fixtures::write_grey_png(dir / "jigsaw.png", 640, 200, jigsaw.px);
    ASSERT_EQ(0, tool({"encode", "--lineart", "--fit", dir / "jigsaw.png", dir / "framed.sdf"}).code);
    ASSERT_EQ(0, tool({"encode", "--lineart", "--fit", "--no-frame", dir / "jigsaw.png", dir / "open.sdf"}).code);
    EXPECT_EQ(11u, regions_of(dir / "framed.sdf").regions.size());  // nine pieces and two bands
    EXPECT_EQ(5u, regions_of(dir / "open.sdf").regions.size());     // top and bottom rows run into the bands
    EXPECT_EQ(0, tool({"check", dir / "framed.sdf"}).code);
}

TEST(Cli, ImagesComeThroughAPipe) {
    // A pipe cannot be read twice: the bytes that tell PNG from JPEG must
    // reach the reader too.
    TempDir dir;
    const Page page = fixtures::three_boxes(0, 255);
    fixtures::write_grey_png(dir / "page.png", 320, 200, page.px);
    fixtures::write_jpeg(dir / "page.jpg", 320, 200, page.px, 1, 95);
    ASSERT_EQ(0, mkfifo((dir / "pipe").c_str(), 0600));
    // Should the tool stop reading early, the writer gets an error, not a
    // signal that ends the tests.
    struct IgnorePipeSignal {
        void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnorePipeSignal() { std::signal(SIGPIPE, old); }
    } ignore;
    for (const char* name : {"page.png", "page.jpg"}) {
        const auto bytes = fixtures::read_bytes(dir / name);
        std::thread writer([&] {
            std::ofstream out(dir / "pipe", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        });
        const auto r = tool({"encode", "--lineart", dir / "pipe", dir / "p.sdf"});
        writer.join();
        ASSERT_EQ(0, r.code) << name << ": " << r.err;
        EXPECT_EQ(4u, regions_of(dir / "p.sdf").regions.size()) << name;
    }
}

// The photo as a phone stores it: RGB samples of a JPEG.
void write_photo(const std::string& path, const fixtures::PaperPhoto& how) {
    const psdf::RgbaImage img = fixtures::paper_photo(how);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * static_cast<std::size_t>(img.width) * img.height);
    for (std::size_t k = 0; k < img.rgba.size(); k += 4) rgb.insert(rgb.end(), {img.rgba[k], img.rgba[k + 1], img.rgba[k + 2]});
    fixtures::write_jpeg(path, img.width, img.height, rgb, 3, 88);
}

TEST(Cli, APhotoOfPaperAtASlantBecomesAPageThatPasses) {
    TempDir dir;
    fixtures::PaperPhoto slant;
    slant.ruled = 28;
    slant.margin_line = true;
    const double corners[4][2] = {{130, 50}, {830, 90}, {790, 600}, {70, 560}};
    std::copy(&corners[0][0], &corners[0][0] + 8, &slant.corners[0][0]);
    write_photo(dir / "drawing.jpg", slant);
    // No --fit needed: the paper is fitted whatever the photo's size.
    const auto made = tool({"encode", "--photo", dir / "drawing.jpg", dir / "drawing.sdf"});
    ASSERT_EQ(0, made.code) << made.err;
    EXPECT_EQ("", made.err);
    const auto checked = tool({"check", dir / "drawing.sdf"});
    EXPECT_EQ(0, checked.code) << checked.err;
    EXPECT_EQ(static_cast<std::size_t>(fixtures::kPaperPhotoRegions), regions_of(dir / "drawing.sdf").regions.size());
}

TEST(Cli, ABlankPhotoIsSaidToHaveNoInkAndFailsTheCheck) {
    TempDir dir;
    fixtures::PaperPhoto blank;
    blank.drawing = false;
    write_photo(dir / "blank.jpg", blank);
    const auto made = tool({"encode", "--photo", dir / "blank.jpg", dir / "blank.sdf"});
    ASSERT_EQ(0, made.code) << made.err;
    EXPECT_EQ(0u, made.err.rfind("warning: " + (dir / "blank.jpg") + ": almost no ink found: ", 0)) << made.err;
    EXPECT_EQ(1, lines(made.err));
    const auto checked = tool({"check", dir / "blank.sdf"});
    EXPECT_EQ(1, checked.code);
    EXPECT_EQ("pembol-sdf: " + (dir / "blank.sdf") + ": no drawing found: almost no ink (0 black pixels), nothing to colour\n",
              checked.err);
}

}  // namespace
