// The pembol-sdf binary from the outside: its commands, its messages and exit
// codes, and that a failed run leaves no output file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "dos/graphics.h"
#include "fixtures.h"
#include "format/font8x8.h"
#include "format/palette.h"
#include "format/picture.h"
#include "tool_run.h"

namespace {

using fixtures::lines;
using fixtures::tool;
using fixtures::TempDir;
using fixtures::ToolRun;

// Every colour in bands and runs of many lengths over rows and the page end.
std::vector<std::uint8_t> all_colours_page() {
    std::vector<std::uint8_t> px(sdfformat::kPixels, 15);
    // Row y is cut into runs of 1 + y % 23 pixels, so run lengths go from 1 to 23, and y / 10
    // moves the starting colour on every ten rows. At x = 5, y = 24 the run length is 2, so the
    // colour is 5 / 2 + 24 / 10 = 2 + 2 = 4. The outer % 16 keeps each value a valid colour
    // number.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) px[y * 320 + x] = static_cast<std::uint8_t>(((x / (1 + y % 23)) + y / 10) % 16);
    return px;
}

void write_page(const std::string& path, const std::vector<std::uint8_t>& px) {
    fixtures::write_indexed_png(path, 320, 200, px);
}

// One picture goes out and back: PNG to picture file, then back to PNG at both sizes. Each step
// reads the file the step before it wrote, which is why the exit codes are asserted and not merely
// expected.
TEST(Cli, EncodeWritesThePlainLayoutAndDecodeShowsTheSamePixels) {
    TempDir dir;
    const auto px = all_colours_page();
    write_page(dir / "in.png", px);
    const ToolRun enc = tool({"encode", "--title", "all colours", dir / "in.png", dir / "p.sdf"});
    ASSERT_EQ(0, enc.code) << enc.err;
    EXPECT_EQ("", enc.err);
    // The file must equal, byte for byte, what the library encoder gives for the same pixels and
    // title, so the command may add nothing of its own. The decode below then checks the pixels
    // themselves.
    EXPECT_EQ(sdfformat::encode_picture(px, "all colours"), fixtures::read_bytes(dir / "p.sdf"));

    const ToolRun dec = tool({"decode", dir / "p.sdf", dir / "out.png"});
    ASSERT_EQ(0, dec.code) << dec.err;
    // read_indexed_png fills these two with the size it finds, so they may be compared only after
    // the call that reads the image.
    int w = 0, h = 0;
    EXPECT_EQ(px, fixtures::read_indexed_png(dir / "out.png", w, h));
    EXPECT_EQ(320, w);
    EXPECT_EQ(200, h);

    const ToolRun big = tool({"decode", "--x2", dir / "p.sdf", dir / "big.png"});
    ASSERT_EQ(0, big.code) << big.err;
    const auto doubled = fixtures::read_indexed_png(dir / "big.png", w, h);
    // The size is asserted first because the loop indexes doubled as 640 pixels a row. Each source
    // pixel must fill a 2 x 2 block: (5, 3) in the big image comes from (2, 1) in the page.
    ASSERT_EQ(640, w);
    ASSERT_EQ(400, h);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(px[(y / 2) * 320 + x / 2], doubled[y * 640 + x]) << x << "," << y;
    // The whole folder is compared, in name order, so a stray temporary file from any of the three
    // runs would fail here.
    EXPECT_EQ((std::vector<std::string>{"big.png", "in.png", "out.png", "p.sdf"}), dir.entries());
}

// The same two-tone image goes through encode three times: refused without --fit because it is 640
// x 400, then scaled in colour, then scaled as line art. The two results are compared at the same
// pixels.
TEST(Cli, LineArtAndFitOptions) {
    TempDir dir;
    // Grey 100 is dark grey as a colour, black as line art; grey 160 light grey or white.
    std::vector<std::uint8_t> grey(640 * 400, 160);
    // The first 640 * 200 values are the upper half of the image, so the upper half is grey 100
    // and the lower half stays 160.
    std::fill(grey.begin(), grey.begin() + 640 * 200, 100);
    fixtures::write_grey_png(dir / "grey.png", 640, 400, grey);
    EXPECT_EQ(1, tool({"encode", dir / "grey.png", dir / "refused.sdf"}).code);
    ASSERT_EQ(0, tool({"encode", "--fit", dir / "grey.png", dir / "colour.sdf"}).code);
    ASSERT_EQ(0, tool({"encode", "--lineart", "--fit", dir / "grey.png", dir / "lines.sdf"}).code);
    const auto colour = sdfformat::expand_runs(fixtures::read_bytes(dir / "colour.sdf"));
    // This local hides the line-counting function lines() for the rest of the test.
    const auto lines = sdfformat::expand_runs(fixtures::read_bytes(dir / "lines.sdf"));
    // Both pages must be full before they are indexed; the last index used below is 63999.
    ASSERT_EQ(64000u, colour.size());
    ASSERT_EQ(64000u, lines.size());
    // Both within the white margin.
    EXPECT_EQ(15, colour[0]);
    // Index 10 * 320 + 10 is the pixel (10, 10), in the darker upper half, and 189 * 320 + 309 is
    // its mirror image (309, 189), in the lighter lower half. Both lie inside the margin, whose
    // corners (0, 0) and (319, 199) are checked as white.
    EXPECT_EQ(8, colour[10 * 320 + 10]);
    EXPECT_EQ(7, colour[189 * 320 + 309]);
    EXPECT_EQ(15, colour[63999]);
    EXPECT_EQ(15, lines[0]);
    EXPECT_EQ(0, lines[10 * 320 + 10]);
    EXPECT_EQ(15, lines[189 * 320 + 309]);
    EXPECT_FALSE(fixtures::exists(dir / "refused.sdf"));
}

TEST(Cli, SuccessReplacesAnExistingOutput) {
    TempDir dir;
    write_page(dir / "in.png", all_colours_page());
    fixtures::write_text(dir / "p.sdf", "old");
    ASSERT_EQ(0, tool({"encode", dir / "in.png", dir / "p.sdf"}).code);
    // Run without --title, encode must give the same bytes as an empty title. The comparison also
    // shows that nothing of the old text is left in the file.
    EXPECT_EQ(sdfformat::encode_picture(all_colours_page(), ""), fixtures::read_bytes(dir / "p.sdf"));
    EXPECT_EQ((std::vector<std::string>{"in.png", "p.sdf"}), dir.entries());
}

// One failing run: the fixtures it needs, its arguments (with "@" standing
// for the folder), the message after "pembol-sdf: ", and the output it must
// not leave.
struct Failure {
    const char* what;
    // Called with the fresh folder of each run, before the listing that the folder is compared
    // with afterwards, so whatever it creates counts as already there.
    std::function<void(const TempDir&)> setup;
    std::vector<std::string> args;
    std::string message;
    // A path relative to the folder, without the "@". A '/' in it tells the test loop that no old
    // output can be put there beforehand.
    std::string output;
};

using fixtures::at;

// Each row of the table is run in a folder of its own, once with no output file and once over an
// old one. To add a failure, add a row; the loop at the end makes the same checks for all of them.
TEST(Cli, ErrorsGiveOneLineANonZeroExitAndNoOutput) {
    auto good_png = [](const TempDir& d) { write_page(d / "in.png", all_colours_page()); };
    auto good_sdf = [](const TempDir& d) { fixtures::write_bytes(d / "p.sdf", sdfformat::encode_picture(all_colours_page(), "")); };
    // In an all-white page the last byte is a run of 10 pixels, so dropping it leaves 64000 - 10 =
    // 63990, the number the messages below give.
    auto cut_sdf = [](const TempDir& d) {
        auto f = sdfformat::encode_picture(std::vector<std::uint8_t>(64000, 15), "");
        f.pop_back();
        fixtures::write_bytes(d / "cut.sdf", f);
    };
    // This captures good_sdf and cut_sdf by reference, and so does the copy kept in the table.
    // That holds because the table is used only inside this test, while both are still alive.
    auto good_and_cut_sdf = [&](const TempDir& d) {
        good_sdf(d);
        cut_sdf(d);
    };
    const std::vector<Failure> cases = {
        {"missing file", [](const TempDir&) {}, {"encode", "@/none.png", "@/out.sdf"},
         "@/none.png: cannot open: No such file or directory", "out.sdf"},
        {"not a PNG", [](const TempDir& d) { fixtures::write_text(d / "text.png", "hello\n"); },
         {"encode", "@/text.png", "@/out.sdf"}, "@/text.png: not a PNG or JPEG file", "out.sdf"},
        {"damaged PNG",
         [](const TempDir& d) {
             // A real PNG is written and its first half kept, so the file still begins as a PNG
             // and gets past the type check that refuses text.png. The whole one is removed again,
             // leaving only the damaged file in the folder.
             fixtures::write_grey_png(d / "whole.png", 320, 200, std::vector<std::uint8_t>(64000, 7));
             auto b = fixtures::read_bytes(d / "whole.png");
             b.resize(b.size() / 2);
             fixtures::write_bytes(d / "half.png", b);
             std::filesystem::remove(d / "whole.png");
         },
         {"encode", "@/half.png", "@/out.sdf"}, "@/half.png: damaged PNG file: it ends too soon", "out.sdf"},
        {"wrong size without --fit",
         [](const TempDir& d) { fixtures::write_grey_png(d / "wide.png", 321, 200, std::vector<std::uint8_t>(321 * 200, 255)); },
         {"encode", "@/wide.png", "@/out.sdf"},
         "@/wide.png: image is 321 x 200, a picture is 320 x 200 (use --fit to scale it)", "out.sdf"},
        {"output folder missing", good_png, {"encode", "@/in.png", "@/no/out.sdf"},
         "@/no/out.sdf: cannot write: No such file or directory", "no/out.sdf"},
        {"output under a file", good_png, {"encode", "@/in.png", "@/in.png/out.sdf"},
         "@/in.png/out.sdf: cannot write: Not a directory", "in.png/out.sdf"},
        {"truncated picture", cut_sdf, {"decode", "@/cut.sdf", "@/out.png"},
         "@/cut.sdf: picture data cut short: the runs give 63990 of 64000 pixels", "out.png"},
        {"missing picture", [](const TempDir&) {}, {"decode", "@/none.sdf", "@/out.png"},
         "@/none.sdf: cannot open: No such file or directory", "out.png"},
        {"header cut short",
         [](const TempDir& d) { fixtures::write_bytes(d / "short.sdf", std::vector<std::uint8_t>(50, 0)); },
         {"decode", "@/short.sdf", "@/out.png"},
         "@/short.sdf: not a picture file: it has 50 bytes, too few for a picture's 102-byte header", "out.png"},
        {"not 320 x 200",
         [](const TempDir& d) {
             auto f = sdfformat::encode_picture(std::vector<std::uint8_t>(64000, 15), "");
             // Both 200 and 100 fit in one byte, so changing this byte alone turns the height from
             // 200 into 100 while the pixel data stay complete. The refusal must therefore come
             // from the header.
             f[25] = 100;  // ylong
             fixtures::write_bytes(d / "low.sdf", f);
         },
         {"decode", "@/low.sdf", "@/out.png"},
         "@/low.sdf: not a picture file: its header gives a size of 320 x 100, a picture is 320 x 200", "out.png"},
        {"decode output folder missing", good_sdf, {"decode", "@/p.sdf", "@/no/out.png"},
         "@/no/out.png: cannot write: No such file or directory", "no/out.png"},
        {"sheet with a truncated picture after a good one", good_and_cut_sdf,
         {"sheet", "@/out.png", "@/p.sdf", "@/cut.sdf", "@/p.sdf"},
         "@/cut.sdf: picture data cut short: the runs give 63990 of 64000 pixels", "out.png"},
        {"sheet with a missing picture", good_sdf, {"sheet", "--columns", "1", "@/out.png", "@/none.sdf", "@/p.sdf"},
         "@/none.sdf: cannot open: No such file or directory", "out.png"},
        {"sheet with a file too short for a header",
         [](const TempDir& d) { fixtures::write_text(d / "note.sdf", "not a picture\n"); },
         {"sheet", "@/out.png", "@/note.sdf"},
         "@/note.sdf: not a picture file: it has 14 bytes, too few for a picture's 102-byte header (it looks like "
         "text)",
         "out.png"},
        {"sheet output folder missing", good_sdf, {"sheet", "@/no/out.png", "@/p.sdf"},
         "@/no/out.png: cannot write: No such file or directory", "no/out.png"},
    };
    for (const Failure& c : cases) {
        for (bool old_output : {false, true}) {
            // Names the case and the round in every failure message, since all cases share the
            // same checks.
            SCOPED_TRACE(std::string(c.what) + (old_output ? ", over an existing output" : ""));
            TempDir dir;
            c.setup(dir);
            const std::string output = dir / c.output;
            // An output such as "no/out.sdf" or "in.png/out.sdf" has no folder to stand in, so an
            // old file cannot be written there first. Those cases run only the round without one.
            const bool output_can_exist = c.output.find('/') == std::string::npos;
            if (old_output && !output_can_exist) continue;
            if (old_output) fixtures::write_text(output, "old");
            // Taken after the setup and after the old output is written, so any difference at the
            // end was made by the tool.
            const auto before = dir.entries();
            std::vector<std::string> args;
            for (const auto& a : c.args) args.push_back(at(a, dir));
            const ToolRun r = tool(args);
            // Code 1 means that the command line was understood but the work failed;
            // WrongCommandLinesExitWithTwo covers code 2.
            EXPECT_EQ(1, r.code);
            EXPECT_EQ(1, lines(r.err)) << r.err;
            EXPECT_EQ("pembol-sdf: " + at(c.message, dir) + "\n", r.err);
            EXPECT_EQ("", r.out);
            // An old output must keep its content, so the tool may not empty or replace it before
            // the run is sure to succeed. In the sheet case with a good picture first, the failure
            // comes only at the second picture, and the rule still holds.
            if (old_output)
                EXPECT_EQ("old", fixtures::read_file(output));
            else
                EXPECT_FALSE(fixtures::exists(output));
            EXPECT_EQ(before, dir.entries());  // no temporary file left either
        }
    }
}

// An output path that names a folder is refused, and the folder must survive. is_empty looks for
// files left inside it, and the listing looks for files left beside it.
TEST(Cli, OutputThatIsAFolderStaysAFolder) {
    TempDir dir;
    write_page(dir / "in.png", all_colours_page());
    ASSERT_EQ(0, mkdir((dir / "out.sdf").c_str(), 0755));
    const ToolRun r = tool({"encode", dir / "in.png", dir / "out.sdf"});
    EXPECT_EQ(1, r.code);
    EXPECT_EQ("pembol-sdf: " + (dir / "out.sdf") + ": cannot write: is a folder\n", r.err);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out.sdf"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out.sdf"));
    EXPECT_EQ((std::vector<std::string>{"in.png", "out.sdf"}), dir.entries());
}

// Mistakes in the command line give exit code 2 and a pointer to --help. The test creates none of
// the files named here, so each message also shows that the arguments are judged before any file
// is opened.
TEST(Cli, WrongCommandLinesExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Number options are tried just outside their range: 0 and 65 for 1 to 64 columns, -1 and 256
    // for a threshold of 0 to 255, 61 for a margin of 0 to 60. Both spellings occur, "--columns 0"
    // and "--columns=65"; the negative values use the form with "=".
    const Case cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command 'paint'"},
        {{"encode", "a.png"}, "encode needs IN.png or IN.jpg, and OUT.sdf, got 1 file name"},
        {{"encode", "--x2", "a.png", "b.sdf"}, "unknown option '--x2' for encode"},
        {{"encode", "a.png", "b.sdf", "--title"}, "--title needs a text"},
        {{"decode", "--x2=yes", "a.sdf", "b.png"}, "option --x2 takes no value"},
        {{"info"}, "info needs one IN.sdf, got 0 file names"},
        {{"check"}, "check needs at least one FILE"},
        {{"sheet", "out.png"}, "sheet needs OUT.png and at least one FILE"},
        {{"sheet", "a.sdf", "b.sdf"}, "sheet writes its OUT.png first, then the pictures: 'a.sdf' does not end in .png"},
        {{"sheet", "--columns", "0", "out.png", "a.sdf"}, "--columns takes a number from 1 to 64, not '0'"},
        {{"sheet", "--columns=65", "out.png", "a.sdf"}, "--columns takes a number from 1 to 64, not '65'"},
        {{"sheet", "--columns", "two", "out.png", "a.sdf"}, "--columns takes a number from 1 to 64, not 'two'"},
        {{"sheet", "out.png", "a.sdf", "--columns"}, "--columns needs a number"},
        {{"check", "--columns", "2", "a.sdf"}, "unknown option '--columns' for check"},
        {{"encode", "--lineart", "--threshold", "256", "a.png", "b.sdf"}, "--threshold takes a brightness from 0 to 255, not '256'"},
        {{"encode", "--lineart", "--threshold=-1", "a.png", "b.sdf"}, "--threshold takes a brightness from 0 to 255, not '-1'"},
        {{"encode", "--threshold", "100", "a.png", "b.sdf"}, "--threshold is for --lineart"},
        {{"encode", "--photo", "--lineart", "--threshold", "9", "a.png", "b.sdf"},
         "--threshold does not go with --photo, which finds the ink by the light around it"},
        {{"encode", "--no-frame", "a.png", "b.sdf"}, "--no-frame is for --fit"},
        {{"encode", "--margin", "3", "a.png", "b.sdf"}, "--margin is for --fit"},
        {{"encode", "--fit", "--margin", "61", "a.png", "b.sdf"},
         "--margin takes a number of picture pixels from 0 to 60, not '61'"},
        {{"encode", "--fit", "--margin=-2", "a.png", "b.sdf"},
         "--margin takes a number of picture pixels from 0 to 60, not '-2'"},
        {{"encode", "--fit", "a.png", "b.sdf", "--margin"}, "--margin needs a number"},
        {{"info", "--force", "a.sdf"}, "unknown option '--force' for info"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(2, r.code) << c.message;
        EXPECT_EQ("pembol-sdf: " + c.message + " (see pembol-sdf --help)\n", r.err);
    }
}

// Help was asked for, so it goes to standard output with exit code 0. Two of the phrases contain a
// line break and the indent after it, so wrapping the help text differently can fail this test
// even when the words are the same.
TEST(Cli, HelpExplainsTheCommandsAndTheEdgeRule) {
    const ToolRun r = tool({"--help"});
    EXPECT_EQ(0, r.code);
    EXPECT_EQ("", r.err);
    // The synopsis is the table's (docs_test.cpp); here what it explains.
    for (const char* part : {"touching the picture's edge", "no closed region", "under 12 picture\n  pixels",
                             "Otsu's method", "--no-frame", "write-protected", "no drawing found",
                             "too thin to colour", "too detailed for\n  320 x 200", "narrow passage"})
        EXPECT_NE(std::string::npos, r.out.find(part)) << part;
    // After a command, --help gives the same full text and does not complain that check has no
    // file.
    EXPECT_EQ(r.out, tool({"check", "--help"}).out);
}

// The sheet as it must come out: light grey (7), the pictures 8 pixels apart
// and 8 from the border, row by row, each in a cell 212 pixels high whose last
// 12 rows hold its label, in black in the program's font, centred, 2 pixels
// below the picture.
std::vector<std::uint8_t> expected_sheet(const std::vector<std::vector<std::uint8_t>>& pages,
                                         const std::vector<std::string>& labels, int columns, int width,
                                         int height) {
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height, 7);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // One step is 320 + 8 = 328 pixels across and 212 + 8 = 220 down. With 4 columns, picture
        // k = 5 stands in column 1 of row 1, so left = 8 + 328 = 336 and top = 8 + 220 = 228.
        // Cells past the last picture stay grey. The number of columns must be at least 1.
        const int left = 8 + static_cast<int>(k % columns) * 328, top = 8 + static_cast<int>(k / columns) * 220;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) sheet[(top + y) * width + left + x] = pages[k][y * 320 + x];
        // Each character is 8 pixels wide: "page0.sdf" has 9, so it takes 72 pixels and starts
        // (320 - 72) / 2 = 124 pixels into the cell. A label of 40 characters fills the 320 pixels
        // exactly, so callers must shorten longer ones first.
        const int text_left = left + (320 - 8 * static_cast<int>(labels[k].size())) / 2;
        // The font table starts at the space, code 32, so 'A' (65) is entry 33 and a label may
        // hold no character below 32. The highest bit of each font row is its leftmost pixel,
        // hence 0x80 >> col. Only set bits are drawn, which leaves the grey showing around the
        // letters.
        for (std::size_t n = 0; n < labels[k].size(); ++n)
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col)
                    if (sdfformat::font8x8[labels[k][n] - 32][row] & (0x80 >> col))
                        sheet[(top + 202 + row) * width + text_left + 8 * static_cast<int>(n) + col] = 0;
    }
    return sheet;
}

// The sheet is compared pixel by pixel with the one expected_sheet draws, for several grids. The
// second picture has a name too long for its cell, so every case with more than one picture also
// tests the shortened label.
TEST(Cli, SheetLaysOutEveryPictureWithItsName) {
    const std::string long_name = "a_rather_long_name_for_one_colouring_page.sdf";  // 45 characters
    struct Case {
        int count;
        std::vector<std::string> options;
        int columns, width, height;
    };
    // Width is 8 + 328 * columns and height is 8 + 220 * rows. Five pictures in 2 columns need 3
    // rows, giving 8 + 656 = 664 by 8 + 660 = 668. Without --columns, five pictures come out in 4
    // columns.
    const Case cases[] = {
        {1, {}, 1, 336, 228},
        {3, {"--columns", "7"}, 3, 992, 228},  // never more columns than pictures
        {5, {}, 4, 1320, 448},
        {5, {"--columns=2"}, 2, 664, 668},
        {4, {"--columns", "1"}, 1, 336, 888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " pictures, " + std::to_string(c.columns) + " columns");
        TempDir dir;
        std::vector<std::string> args = {"sheet"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The output name comes before the pictures, as sheet requires. The pictures are then
        // added in the order in which they must appear.
        args.push_back(dir / "sheet.png");
        std::vector<std::vector<std::uint8_t>> pages;
        std::vector<std::string> labels;
        for (int k = 0; k < c.count; ++k) {
            auto px = all_colours_page();
            // Every colour moves on by 3 * k, which for k from 0 to 4 is 0, 3, 6, 9 or 12. No two
            // pages are alike, so pictures in the wrong cells would be noticed.
            for (auto& p : px) p = static_cast<std::uint8_t>((p + 3 * k) % 16);  // a different picture each
            const std::string name = k == 1 ? long_name : "page" + std::to_string(k) + ".sdf";
            fixtures::write_bytes(dir / name, sdfformat::encode_picture(px, ""));
            pages.push_back(px);
            // 37 characters and three dots make 40, the most that fit into 320 pixels at 8 pixels
            // each.
            labels.push_back(k == 1 ? long_name.substr(0, 37) + "..." : name);
            args.push_back(dir / name);
        }
        const ToolRun r = tool(args);
        ASSERT_EQ(0, r.code) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ("", r.out);
        int w = 0, h = 0;
        const auto sheet = fixtures::read_indexed_png(dir / "sheet.png", w, h);
        // The size is asserted first because expected_sheet makes its page from w and h; with a
        // smaller size its writes would run past the end.
        ASSERT_EQ(c.width, w);
        ASSERT_EQ(c.height, h);
        EXPECT_TRUE(expected_sheet(pages, labels, c.columns, w, h) == sheet);
    }
}

TEST(Cli, SheetShowsPicturesAsTheProgramDoes) {
    // A picture whose data carry runs past its last pixel and whose header
    // says nothing of our producer: the sheet shows what decode shows.
    TempDir dir;
    auto file = sdfformat::encode_picture(fixtures::good_page().px, "house");
    file.insert(file.end(), 30, 0xF4);  // runs the program never shows
    fixtures::write_bytes(dir / "house.sdf", file);
    // What decode makes of this file is the reference for the sheet below, so the two commands are
    // held to each other. It also shows that the extra runs are no error.
    ASSERT_EQ(0, tool({"decode", dir / "house.sdf", dir / "house.png"}).code);
    fixtures::write_text(dir / "sheet.png", "old");
    const ToolRun r = tool({"sheet", dir / "sheet.png", dir / "house.sdf"});
    ASSERT_EQ(0, r.code) << r.err;
    int w = 0, h = 0;
    const auto shown = fixtures::read_indexed_png(dir / "house.png", w, h);
    const auto sheet = fixtures::read_indexed_png(dir / "sheet.png", w, h);
    // One picture in one column makes a sheet of 8 + 328 = 336 by 8 + 220 = 228 pixels.
    EXPECT_TRUE(expected_sheet({shown}, {"house.sdf"}, 1, 336, 228) == sheet);
    EXPECT_EQ((std::vector<std::string>{"house.png", "house.sdf", "sheet.png"}), dir.entries());
}

void write_sdf(const std::string& path, const fixtures::Page& page, const std::string& title = "") {
    fixtures::write_bytes(path, sdfformat::encode_picture(page.px, title));
}

// Each part is looked for on its own, so the order of the lines is not tested, but the spacing
// inside each part is. The page has only 4 regions, which brings a warning, yet the verdict stays
// good and the exit code 0.
TEST(Cli, InfoShowsTheHeaderTheDataAndTheRegions) {
    TempDir dir;
    write_sdf(dir / "house.sdf", fixtures::good_page(), "a house");
    const ToolRun r = tool({"info", dir / "house.sdf"});
    ASSERT_EQ(0, r.code) << r.err;
    EXPECT_EQ("", r.err);
    // The size is read from the file because it depends on how the pixels pack into runs.
    const std::string size = std::to_string(fixtures::read_bytes(dir / "house.sdf").size());
    // The later entries are wrapped in std::string because a braced list in a range-for needs
    // elements of one type, and the first entry is already a std::string. The tag shows the byte
    // order: 0x46445350 is stored lowest byte first as 50 53 44 46, which reads "PSDF".
    for (const std::string& part : {
             "file:                    " + (dir / "house.sdf") + " (" + size + " bytes)\n",
             std::string("tag (kunye):             1178882896 (0x46445350) \"PSDF\"\n"),
             std::string("producer (ureten):       \"pembol-sdf\"\n"),
             std::string("code (kod):              0\nratio (oran):            0\n"),
             std::string("width (xlong):           320\nheight (ylong):          200\n"),
             std::string("colour bits (renkbit):   4\n"),
             std::string("data start (databas):    102 (right behind the header)\n"),
             std::string("description (acikla):    \"a house\"\n"),
             std::string("colour table (anarenk):  the 16 display colours"),
             std::string("fills picture:           yes (64000 pixels needed)\n"),
             std::string("page:                    a colouring page (black and white only)\n"),
             std::string("regions:                 4 "),
             std::string("3 clear of the edge, 1 touching it\n"),
             std::string("smallest:                374 pixels at (182, 82)\n"),
             std::string(" pixels at (0, 0), touching top, bottom, left, right\n"),
             std::string("leaks:                   none (gaps and passages up to 2 pixels wide were looked for)\n"),
             std::string("warning:                 only 4 regions: fewer than 8 leave a child little to colour"),
             std::string("verdict:                 good for colouring\n"),
         })
        EXPECT_NE(std::string::npos, r.out.find(part)) << "missing: " << part << "\n" << r.out;
}

// A cut file still gets its report on standard output, with "no" for a full picture and no region
// lines, while the fault goes to standard error as one line with exit code 1.
TEST(Cli, InfoOnATruncatedPictureReportsAndFails) {
    TempDir dir;
    auto f = sdfformat::encode_picture(fixtures::good_page().px, "");
    f.resize(f.size() - 100);
    fixtures::write_bytes(dir / "cut.sdf", f);
    const ToolRun r = tool({"info", dir / "cut.sdf"});
    EXPECT_EQ(1, r.code);
    EXPECT_NE(std::string::npos, r.out.find("fills picture:           no")) << r.out;
    EXPECT_EQ(std::string::npos, r.out.find("regions:")) << r.out;
    EXPECT_EQ(1, lines(r.err));
    EXPECT_NE(std::string::npos, r.err.find(dir / "cut.sdf: picture data cut short")) << r.err;
}

// Six files, good and bad, are checked first one by one and then in a single run, whose two output
// streams must be the single runs' lines joined in the same order.
TEST(Cli, CheckNamesEachBadFileAndItsFault) {
    TempDir dir;
    fixtures::Page good = fixtures::good_page();
    // Each box is 20 pixels square with a 2-pixel outline, so 20 - 4 = 16 pixels are left each
    // way, or 256 in all. The four boxes bring the page's 4 regions to 8, and 256 is below the 374
    // of its smallest region before.
    for (int k = 0; k < 4; ++k) good.outline(20, 20 + 40 * k, 39, 39 + 40 * k, 0, 2);  // 4 boxes of 16 x 16 inside
    write_sdf(dir / "good.sdf", good);
    write_sdf(dir / "leak.sdf", fixtures::leaking_page());
    fixtures::Page tiny = fixtures::good_page();
    // A black block with a white hole of 2 x 3 pixels, from (23, 23) to (24, 25). Its 6 pixels are
    // below the limit of 12, which makes it the one region reported.
    tiny.fill(20, 20, 30, 30, 0);
    tiny.fill(23, 23, 24, 25, 15);  // 6 pixels
    write_sdf(dir / "tiny.sdf", tiny);
    fixtures::Page colours = fixtures::leaking_page();
    // The page beneath still has its gap, but this patch of colour 4 means it is no longer black
    // and white only, so the leak must not be reported.
    colours.fill(0, 0, 9, 9, 4);  // a coloured picture is judged as a file only
    write_sdf(dir / "colours.sdf", colours);
    auto cut = sdfformat::encode_picture(std::vector<std::uint8_t>(64000, 15), "");
    cut.resize(cut.size() - 1);  // the last run, of 10 pixels
    fixtures::write_bytes(dir / "cut.sdf", cut);

    struct Case {
        std::string file;
        // In every row exactly one of these is set. An empty err also stands for exit code 0, a
        // filled one for exit code 1.
        std::string out, err;  // the line each file gets, after the file name
    };
    const Case cases[] = {
        {"good.sdf", ": ok (colouring page, 8 regions, the smallest 256 pixels)\n", ""},
        {"colours.sdf", ": ok (coloured picture)\n", ""},
        {"leak.sdf", "",
         ": no closed region: the whole page is one region, so one click colours everything (a blank page, "
         "or outlines with gaps); a fill leaks through a gap at (219, 120)\n"},
        {"tiny.sdf", "", ": 1 region under 12 pixels, the smallest 6 pixels at (23, 23)\n"},
        {"cut.sdf", "", ": picture data cut short: the runs give 63990 of 64000 pixels\n"},
        {"none.sdf", "", ": cannot open: No such file or directory\n"},
    };
    std::vector<std::string> all = {"check"};
    std::string want_out, want_err;
    for (const Case& c : cases) {
        // Run alone first, so a wrong line is pinned to its file. The same texts then build up
        // want_out and want_err for the joint run.
        const ToolRun one = tool({"check", dir / c.file});
        EXPECT_EQ(c.err.empty() ? 0 : 1, one.code) << c.file;
        EXPECT_EQ(c.out.empty() ? "" : (dir / c.file) + c.out, one.out);
        EXPECT_EQ(c.err.empty() ? "" : "pembol-sdf: " + (dir / c.file) + c.err, one.err);
        all.push_back(dir / c.file);
        if (!c.out.empty()) want_out += (dir / c.file) + c.out;
        if (!c.err.empty()) want_err += "pembol-sdf: " + (dir / c.file) + c.err;
    }
    // All at once: every file is checked, and one bad file fails the run.
    const ToolRun r = tool(all);
    EXPECT_EQ(1, r.code);
    EXPECT_EQ(want_out, r.out);
    EXPECT_EQ(want_err, r.err);
}

// Holds the pictures that come with the program to the strict form of the check, so a new picture
// in that folder is tested without any change here.
TEST(Cli, BundledPicturesPassTheCheck) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    // directory_iterator throws on a folder that does not exist. With this test in front, the list
    // just stays empty and the assertion below names the folder. The assertion also keeps check
    // from being run without files.
    if (fs::is_directory(PEMBOL_PICTURES_DIR))
        for (const auto& e : fs::directory_iterator(PEMBOL_PICTURES_DIR))
            if (e.path().extension() == ".sdf") files.push_back(e.path().string());
    ASSERT_FALSE(files.empty()) << "no pictures in " << PEMBOL_PICTURES_DIR;
    // A directory is listed in no particular order; sorting gives the same command line on every
    // machine.
    std::sort(files.begin(), files.end());
    // Strictly: every bundled page has 8 to 150 regions as well.
    std::vector<std::string> args = {"check", "--strict"};
    args.insert(args.end(), files.begin(), files.end());
    const ToolRun r = tool(args);
    EXPECT_EQ(0, r.code) << r.err;
    EXPECT_EQ("", r.err);
    // One line on standard output for each file shows that none was passed over.
    EXPECT_EQ(static_cast<int>(files.size()), lines(r.out)) << r.out;
}

}  // namespace
