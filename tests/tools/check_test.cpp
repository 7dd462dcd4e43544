// pembol-sdf check and info from the outside: gaps a fill leaks through, the
// region-count warnings and --strict, files that are no picture at all, and
// the --show drawing.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "images/png_io.h"
#include "pagemaker/show.h"
#include "tool_run.h"

namespace {

using fixtures::lines;
using fixtures::TempDir;
using fixtures::tool;
using fixtures::ToolRun;

// The empty second argument leaves the page without a description. The last test encodes the same
// page with the same empty string, to tell whether a file on disk was changed.
void write_sdf(const std::string& path, const fixtures::Page& page) {
    fixtures::write_bytes(path, sdfformat::encode_picture(page.px, ""));
}

// two_rooms(1) leaves one pixel row open in the wall between the rooms, and two_rooms(0) is the
// same drawing with the wall whole. Both outputs are compared whole, so a change to the wording or
// to the fixture's geometry has to be carried over here.
TEST(Check, FindsAOnePixelGapAndPassesTheSameDrawingClosed) {
    TempDir dir;
    write_sdf(dir / "gap.sdf", fixtures::two_rooms(1));
    write_sdf(dir / "closed.sdf", fixtures::two_rooms(0));

    const ToolRun gap = tool({"check", dir / "gap.sdf"});
    EXPECT_EQ(1, gap.code);
    EXPECT_EQ("", gap.out);
    // A failing page gives one line on standard error and nothing on standard output, so a script
    // can take the "ok" lines alone. (159, 100) is the left pixel of the gap, which runs on
    // through (160, 100).
    EXPECT_EQ("pembol-sdf: " + (dir / "gap.sdf") + ": a fill leaks through a gap at (159, 100)\n", gap.err);

    const ToolRun closed = tool({"check", dir / "closed.sdf"});
    EXPECT_EQ(0, closed.code) << closed.err;
    // Ten regions lie within the accepted 8 to 150, and 256 pixels is well over the 64 a region
    // needs, so no warning is expected on standard error.
    EXPECT_EQ((dir / "closed.sdf") + ": ok (colouring page, 10 regions, the smallest 256 pixels)\n", closed.out);
    EXPECT_EQ("", closed.err);

    // info names the same gap.
    const ToolRun info = tool({"info", dir / "gap.sdf"});
    // info only reports: it ends with 0 for the very page that check fails with 1.
    EXPECT_EQ(0, info.code);
    EXPECT_NE(std::string::npos, info.out.find("\nleaks:                   1 (gaps or passages up to 2 pixels")) << info.out;
    EXPECT_NE(std::string::npos, info.out.find("\nfault:                   a fill leaks through a gap at (159, 100)\n"))
        << info.out;
}

// Each page goes through check twice. Without --strict every count passes, with the "ok" line on
// standard output and any warning on standard error. With --strict only the count that is too high
// turns into a failure.
TEST(Check, WarnsOnTooFewOrTooManyRegionsAndStrictFailsOnlyTooMany) {
    const std::string few = "regions: fewer than 8 leave a child little to colour (or shapes leak into each other)";
    const std::string many = "regions: more than 150 are too many, too small shapes for a child to colour";
    struct Case {
        int regions;
        std::string warning;  // after "FILE: "; empty for none
        bool strict_fails;    // too few is advice (a toddler's page may have five)
    };
    // The counts sit on both sides of each limit: 7 warns and 8 does not, 150 does not and 151
    // does. The number is written into each warning because the two kinds open differently, "only
    // 7 regions" against "151 regions".
    const Case cases[] = {
        {2, "only 2 " + few, false}, {7, "only 7 " + few, false}, {8, "", false}, {150, "", false},
        {151, "151 " + many, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.regions) + " regions");
        TempDir dir;
        const std::string file = dir / "page.sdf";
        write_sdf(file, fixtures::page_with_regions(c.regions));
        // The smallest region of these pages has 64 pixels, which is just not "under 64", so the
        // warning about regions too small to colour stays out of the exact comparisons below.
        const std::string ok = file + ": ok (colouring page, " + std::to_string(c.regions) + " regions, the smallest " +
                               (c.regions == 1 ? "64000" : "64") + " pixels)\n";
        const std::string warned = c.warning.empty() ? "" : "warning: " + file + ": " + c.warning + "\n";
        const ToolRun plain = tool({"check", file});
        EXPECT_EQ(0, plain.code);
        EXPECT_EQ(ok, plain.out);
        EXPECT_EQ(warned, plain.err);

        const ToolRun strict = tool({"check", "--strict", file});
        EXPECT_EQ(c.strict_fails ? 1 : 0, strict.code);
        EXPECT_EQ(c.strict_fails ? "" : ok, strict.out);
        // When --strict fails the page, the same text comes as an error: "pembol-sdf: " takes the
        // place of "warning: " and the "ok" line is gone. When it does not, the output is the same
        // as without --strict.
        EXPECT_EQ(c.strict_fails ? "pembol-sdf: " + file + ": " + c.warning + "\n" : warned, strict.err);
    }
}

// What a child would not colour, though every region can be clicked: a
// frame of ink the table left, a silhouette, regions too small to colour.
// Each is a warning saying where, and --strict fails it.
TEST(Check, WarnsOfFramesSilhouettesAndRegionsTooSmallToColour) {
    struct Case {
        const char* what;
        fixtures::Page page;
        std::string warning;  // a part of it
    };
    // Every case starts from the 20-region page, a count inside the limits that passes --strict as
    // it is (checked at the end). What is drawn on top is then the only reason for the warning.
    std::vector<Case> cases;
    fixtures::Page framed = fixtures::page_with_regions(20);
    // Corners are inclusive, so the bands are 10 rows and 12 columns deep. The message names the
    // sides as "right, bottom" whatever the order they were drawn in.
    framed.fill(0, 190, 319, 199, 0);  // a band of table along the bottom
    framed.fill(308, 0, 319, 199, 0);  // and the right
    cases.push_back({"a frame", framed, "a frame of ink along the page's edge (right, bottom): the table or the paper's edge came through"});
    fixtures::Page cat = fixtures::page_with_regions(20);
    // The warning gives the corners of this solid block. The thin outline drawn next, from (40,
    // 20) to (220, 170), stands clear of it with white between them, and so must not widen the
    // reported box.
    cat.fill(60, 30, 200, 150, 0);     // a filled shape a third of the page
    cat.outline(40, 20, 220, 170, 0, 2);
    cases.push_back({"a silhouette", cat, "mostly black: a silhouette from (60, 30) to (200, 150)"});
    fixtures::Page specks = fixtures::page_with_regions(20);
    // The line is one pixel wide, so the inside runs from 251 to 257 across and 151 to 157 down.
    // The message points to its top left pixel, not to the box's corner.
    specks.outline(250, 150, 258, 158, 0);  // 7 x 7 = 49 pixels inside
    cases.push_back({"a small box", specks, "1 region too small to colour (under 64 pixels) at (251, 151)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir / "page.sdf";
        write_sdf(file, c.page);
        const ToolRun plain = tool({"check", file});
        EXPECT_EQ(0, plain.code) << plain.err;
        // Only a part of the line is matched, since the tool may add to it or give other warnings
        // beside it. The strict run below looks for the text without the "warning: " in front,
        // which an error line does not have.
        EXPECT_NE(std::string::npos, plain.err.find("warning: " + file + ": " + c.warning)) << plain.err;
        const ToolRun strict = tool({"check", "--strict", file});
        EXPECT_EQ(1, strict.code);
        EXPECT_NE(std::string::npos, strict.err.find(c.warning)) << strict.err;
    }
    // The same page without them passes --strict.
    TempDir dir;
    // The control for the cases above: if this page failed by itself, their strict runs would
    // prove nothing.
    write_sdf(dir / "page.sdf", fixtures::page_with_regions(20));
    const ToolRun clean = tool({"check", "--strict", dir / "page.sdf"});
    EXPECT_EQ(0, clean.code) << clean.err;
    EXPECT_EQ("", clean.err);
}

// What a shell hands over (a process substitution, a pipe's FIFO) is read
// once, for every command that draws a page; the program's own console text
// never reaches the tool's standard output.
TEST(Check, PagesFromPipesAndFifosAreReadOnce) {
    TempDir dir;
    write_sdf(dir / "page.sdf", fixtures::page_with_regions(12));
    struct Case {
        const char* command;  // @ is the folder, PAGE the page handed over
        const char* out;      // what standard output must hold ("" for nothing)
    };
    // decode, sheet and book put their result in a file, so their standard output must stay empty.
    // Each command runs twice in the same folder, once for each way of handing over the page, and
    // --force lets the second run replace the first one's file.
    const Case cases[] = {
        {"check PAGE", ": ok (colouring page, 12 regions"},
        {"check --show @/show.png PAGE", ": ok (colouring page, 12 regions"},
        {"info PAGE", "file"},
        {"decode --force PAGE @/out.png", ""},
        {"sheet --force @/sheet.png PAGE", ""},
        {"book --force @/book.pdf PAGE", ""},
    };
    for (const Case& c : cases) {
        for (const char* way : {"<(cat @/page.sdf)", "@/fifo"}) {
            std::string command = c.command;
            // PAGE is replaced first because its replacement holds an "@" too, which fixtures::at
            // then turns into the folder along with the others.
            command.replace(command.find("PAGE"), 4, way);
            SCOPED_TRACE(command);
            std::string script = std::string(PEMBOL_SDF_BINARY) + " " + fixtures::at(command, dir);
            // A FIFO needs a writer at its other end, so cat is started in the background before
            // the tool opens it. The braces keep the "&" to cat alone. The page is written just
            // once: a tool that opened the path a second time would find no writer. The rm clears
            // the FIFO an earlier command left, on which mkfifo would fail.
            if (std::string(way) == "@/fifo")
                script = fixtures::at("rm -f @/fifo && mkfifo @/fifo && { cat @/page.sdf > @/fifo & } && ", dir) + script;
            // bash is named because a plain sh need not know the <(...) form.
            const ToolRun r = fixtures::run_program({"bash", "-c", script});
            EXPECT_EQ(0, r.code) << r.err;
            EXPECT_EQ("", r.err);
            EXPECT_EQ(r.out.find("DOSYA"), std::string::npos) << r.out;
            if (std::string(c.out).empty()) EXPECT_EQ("", r.out);
            else EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        }
    }
}

// Each file breaks one rule of the header, and check, decode and info must all give the same
// reason for it, word for word.
TEST(Check, FilesThatAreNoPictureSayWhy) {
    std::vector<std::uint8_t> readme;
    const std::string text = "# My colouring pages\n\nThese are the pages I drew for my daughter. ";
    // One copy of the text is 66 bytes, shorter than the 102-byte header, and would be refused for
    // its length. Four make 264 bytes, enough to get as far as the size fields.
    for (int k = 0; k < 4; ++k) readme.insert(readme.end(), text.begin(), text.end());
    // A good picture with one 32-bit header field overwritten, lowest byte first: 640 becomes 80
    // 02 00 00 in hexadecimal. Going through the unsigned type gives a negative value its two's
    // complement bytes, so -5 becomes FB FF FF FF.
    auto with = [](std::size_t offset, std::int32_t value) {
        auto f = sdfformat::encode_picture(fixtures::two_rooms(0).px, "");
        for (int b = 0; b < 4; ++b) f[offset + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
        return f;
    };
    const auto big = with(sdfformat::offset::xlong, 640), bigger = with(sdfformat::offset::ylong, 400);
    std::vector<std::uint8_t> both = big;
    // Each call of `with` starts from a fresh good picture and changes one field, so the changed
    // height has to be copied over into the file with the changed width.
    std::copy(bigger.begin() + sdfformat::offset::ylong, bigger.begin() + sdfformat::offset::ylong + 4,
              both.begin() + sdfformat::offset::ylong);
    // One offset past the end and one before the start. The second also shows that the field is
    // read as signed: taken as unsigned, -5 would be a huge offset past the end.
    const auto far = with(sdfformat::offset::databas, 99999), before = with(sdfformat::offset::databas, -5);
    const std::size_t size = far.size();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string why;  // after "not a picture file: "
    };
    const std::string png_hint = " (it is a PNG image: pembol-sdf encode makes a picture of it)";
    std::vector<Case> cases = {
        {"README.sdf", readme, "its header does not give the size of a picture, 320 x 200 (it looks like text)"},
        {"note.sdf", {'h', 'i', '\n'}, "it has 3 bytes, too few for a picture's 102-byte header (it looks like text)"},
        {"empty.sdf", {}, "it is empty"},
        {"big.sdf", both, "its header gives a size of 640 x 400, a picture is 320 x 200"},
        {"far.sdf", far, "its header puts the picture data at byte 99999, past the end of the file (" +
                             std::to_string(size) + " bytes)"},
        {"before.sdf", before, "its header puts the picture data at byte -5, before the start of the file"},
    };
    {
        // A PNG image given a picture's name.
        TempDir d;
        // The same hint must follow two different reasons. This PNG is long enough to be read as a
        // header, while the one-pixel PNG below is shorter than a header and is refused for its
        // length.
        fixtures::write_grey_png(d / "a.png", 320, 200, std::vector<std::uint8_t>(64000, 255));
        cases.push_back({"photo.sdf", fixtures::read_bytes(d / "a.png"),
                         "its header does not give the size of a picture, 320 x 200" + png_hint});
        fixtures::write_grey_png(d / "s.png", 1, 1, {0});
        const auto small = fixtures::read_bytes(d / "s.png");
        // Should the small PNG ever reach the header's length, its case would no longer test the
        // "too few" message, so the test stops here.
        ASSERT_LT(small.size(), sdfformat::kHeaderSize);
        cases.push_back({"tiny.sdf", small,
                         "it has " + std::to_string(small.size()) + " bytes, too few for a picture's 102-byte header" +
                             png_hint});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir / c.name;
        fixtures::write_bytes(file, c.bytes);
        const std::string message = "pembol-sdf: " + file + ": not a picture file: " + c.why + "\n";
        for (const char* command : {"check", "decode"}) {
            std::vector<std::string> args = {command, file};
            if (std::string(command) == "decode") args.push_back(dir / "out.png");
            const ToolRun r = tool(args);
            EXPECT_EQ(1, r.code) << command;
            EXPECT_EQ("", r.out) << command;
            EXPECT_EQ(message, r.err) << command;
        }
        // info shows no header fields read from a file that is not a picture.
        const ToolRun info = tool({"info", file});
        EXPECT_EQ(1, info.code);
        // Only the line with the name and the length is printed; the reason goes to standard error
        // as for the other commands.
        EXPECT_EQ("file:                    " + file + " (" + std::to_string(c.bytes.size()) + " bytes)\n", info.out);
        EXPECT_EQ(message, info.err);
        // The file itself is all there is in the folder, so decode left no out.png behind.
        EXPECT_EQ((std::vector<std::string>{c.name}), dir.entries());
    }
}

// (sx, sy) are pixels of the drawing, which is twice the picture's size each way. The data is row
// by row, 4 bytes a pixel, and the fourth (alpha) is left out. In a 640 wide image (10, 2) starts
// at byte 4 * (2 * 640 + 10) = 5160. Nothing checks the range.
psdf::ShowColour colour_at(const psdf::RgbaImage& image, int sx, int sy) {
    const std::uint8_t* p = &image.rgba[4 * (static_cast<std::size_t>(sy) * image.width + sx)];
    return {p[0], p[1], p[2]};
}

// The colour of picture pixel (x, y): its 2 x 2 block must be of one colour.
psdf::ShowColour block_at(const psdf::RgbaImage& image, int x, int y) {
    // The block's top left pixel is compared with its bottom right one: for (60, 100) these are
    // (120, 200) and (121, 201). A mismatch fails the test but still returns the first colour, so
    // the caller carries on.
    const auto c = colour_at(image, 2 * x, 2 * y);
    EXPECT_TRUE(c == colour_at(image, 2 * x + 1, 2 * y + 1)) << "block at (" << x << ", " << y << ")";
    return c;
}

// One page holds both kinds of mark, a leak between the rooms and a fleck, and the drawing is read
// back at chosen points. The closed page then shows that the marks come only from faults.
TEST(Check, ShowDrawsRegionsLeaksAndFlecks) {
    TempDir dir;
    fixtures::Page page = fixtures::two_rooms(1);
    // A black square of 11 x 11 keeps the 2 x 2 hole in its middle apart from the region around
    // it. The hole's 4 pixels are under the 12 named in the message.
    page.fill(280, 150, 290, 160, 0);
    page.fill(284, 154, 285, 155, 15);  // a fleck of 4 pixels
    write_sdf(dir / "page.sdf", page);
    fixtures::write_text(dir / "show.png", "old");
    // The page fails, and the drawing is made all the same.
    const ToolRun r = tool({"check", "--show", dir / "show.png", dir / "page.sdf"});
    EXPECT_EQ(1, r.code);
    EXPECT_NE(std::string::npos, r.err.find("a fill leaks through a gap at (159, 100); 1 region under 12 pixels"))
        << r.err;
    const psdf::RgbaImage shown = psdf::read_png(dir / "show.png");
    // 320 x 200 doubled. These two stop the test on failure because the lookups below work out
    // byte positions from the size without checking them.
    ASSERT_EQ(640, shown.width);
    ASSERT_EQ(400, shown.height);
    const auto line = block_at(shown, 60, 100), outside = block_at(shown, 20, 100);
    const auto left = block_at(shown, 100, 130), right = block_at(shown, 220, 130);
    EXPECT_TRUE(line == psdf::kShowLine);
    EXPECT_FALSE(outside == left);
    EXPECT_TRUE(left == right);  // the rooms fill together
    EXPECT_FALSE(left == block_at(shown, 70, 20));  // a little box of its own
    // The gap in red, ringed 8 picture pixels round; the fleck in magenta.
    EXPECT_TRUE(block_at(shown, 159, 100) == psdf::kShowLeak);
    // The wall is two pixels thick here, so both pixels of the gap are red, while the wall one row
    // below keeps the line's colour.
    EXPECT_TRUE(block_at(shown, 160, 100) == psdf::kShowLeak);
    EXPECT_TRUE(block_at(shown, 159, 101) == psdf::kShowLine);
    // 2 * 159 + 1 = 319 and 2 * 100 + 1 = 201 are the last pixel of the gap's block, taken as the
    // ring's centre. Sixteen drawing pixels are 8 picture pixels, so the ring is looked for at
    // (335, 201) on the right and (319, 185) above.
    EXPECT_TRUE(colour_at(shown, 2 * 159 + 1 + 16, 2 * 100 + 1) == psdf::kShowLeak);
    EXPECT_TRUE(colour_at(shown, 2 * 159 + 1, 2 * 100 + 1 - 16) == psdf::kShowLeak);
    // Four picture pixels from the gap the room's own colour shows, so the mark is a ring and not
    // a filled disc.
    EXPECT_TRUE(block_at(shown, 163, 100) == left);  // inside the ring
    EXPECT_TRUE(block_at(shown, 284, 154) == psdf::kShowFleck);
    EXPECT_TRUE(block_at(shown, 285, 155) == psdf::kShowFleck);
    // The fleck's ring is smaller, 12 drawing pixels or 6 picture pixels: from (569, 309) down to
    // (569, 321).
    EXPECT_TRUE(colour_at(shown, 2 * 284 + 1, 2 * 154 + 1 + 12) == psdf::kShowFleck);

    // Closed, the rooms differ, and nothing is marked.
    write_sdf(dir / "closed.sdf", fixtures::two_rooms(0));
    ASSERT_EQ(0, tool({"check", "--show", dir / "closed.png", dir / "closed.sdf"}).code);
    const psdf::RgbaImage calm = psdf::read_png(dir / "closed.png");
    EXPECT_FALSE(block_at(calm, 100, 130) == block_at(calm, 220, 130));
    for (int sy = 0; sy < 400; ++sy)
        for (int sx = 0; sx < 640; ++sx) {
            // An ASSERT, so that a stray mark stops the scan at its first pixel instead of
            // reporting up to 256000 of them.
            const auto c = colour_at(calm, sx, sy);
            ASSERT_FALSE(c == psdf::kShowLeak || c == psdf::kShowFleck) << sx << ", " << sy;
        }
}

TEST(Check, ShowRefusesWhatItCannotDraw) {
    TempDir dir;
    write_sdf(dir / "a.sdf", fixtures::two_rooms(0));
    write_sdf(dir / "b.sdf", fixtures::two_rooms(0));
    fixtures::write_text(dir / "note.sdf", "no picture here\n");
    fixtures::write_text(dir / "old.png", "old");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // A command line that makes no sense ends with 2, a file that cannot be read or written with
    // 1. In the first case the output name was forgotten, so --show takes the first page for it;
    // the ending .png is what keeps that page from being overwritten.
    const Case cases[] = {
        {{"check", "--show", "@/a.sdf", "@/b.sdf"}, 2,
         "--show writes a PNG image: '@/a.sdf' does not end in .png (see pembol-sdf --help)"},
        {{"check", "--show", "@/out.png", "@/a.sdf", "@/b.sdf"}, 2,
         "check --show draws one page: give one FILE, not 2 (see pembol-sdf --help)"},
        {{"check", "@/a.sdf", "--show"}, 2, "--show needs a file name (OUT.png) (see pembol-sdf --help)"},
        {{"check", "--show=@/old.png", "@/note.sdf"}, 1,
         "@/note.sdf: not a picture file: it has 16 bytes, too few for a picture's 102-byte header (it looks like "
         "text)"},
        {{"check", "--show", "@/none/out.png", "@/a.sdf"}, 1, "@/none/out.png: cannot write: No such file or directory"},
    };
    // Used for the arguments and the expected messages alike, so both name the same paths, also
    // where the "@" stands in the middle of a text.
    auto at = [&](std::string s) {
        for (std::size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, dir.path());
        return s;
    };
    const auto before = dir.entries();
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(at(a));
        const ToolRun r = tool(args);
        EXPECT_EQ(c.code, r.code) << c.message;
        EXPECT_EQ("pembol-sdf: " + at(c.message) + "\n", r.err);
        EXPECT_EQ(1, lines(r.err));
    }
    // Nothing written, nothing replaced.
    EXPECT_EQ(before, dir.entries());
    // The list of entries compares names only, so the contents of the two files that stood where a
    // drawing might have gone are checked as well.
    EXPECT_EQ(std::vector<std::uint8_t>({'o', 'l', 'd'}), fixtures::read_bytes(dir / "old.png"));
    EXPECT_EQ(sdfformat::encode_picture(fixtures::two_rooms(0).px, ""), fixtures::read_bytes(dir / "a.sdf"));
}

}  // namespace
