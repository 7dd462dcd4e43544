// What pembol-sdf refuses to read or to overwrite: inputs larger than any
// picture or image, an output that is one of its inputs, a write-protected
// output (unless --force).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fixtures.h"
#include "format/palette.h"
#include "format/picture.h"
#include "tool_run.h"

namespace {

using fixtures::TempDir;
using fixtures::tool;

using fixtures::at;

// One black line right across a white page, encoded with no text. The tests use it where they need
// a readable picture file and do not look at the drawing itself.
std::vector<std::uint8_t> a_picture() {
    std::vector<std::uint8_t> px(sdfformat::kPixels, 15);
    // Pixels lie row by row, 320 to a row, so row 100 fills indexes 32000 to 32319.
    for (int k = 0; k < 320; ++k) px[100 * 320 + k] = 0;
    return sdfformat::encode_picture(px, "");
}

// A page that passes check with one warning (only 2 regions): a box.
std::vector<std::uint8_t> a_box_page() {
    std::vector<std::uint8_t> px(sdfformat::kPixels, 15);
    // Both loops include their end values, so the sides meet at the corners (100, 50), (220, 50),
    // (100, 150) and (220, 150). A gap in the outline would join inside and outside into one
    // region.
    for (int k = 100; k <= 220; ++k) px[50 * 320 + k] = px[150 * 320 + k] = 0;
    for (int r = 50; r <= 150; ++r) px[r * 320 + 100] = px[r * 320 + 220] = 0;
    return sdfformat::encode_picture(px, "");
}

// A file that claims `bytes` and holds none of them on the disc.
void sparse(const std::string& path, const std::vector<std::uint8_t>& start, std::uintmax_t bytes) {
    // The real bytes go first: resize_file needs a file that exists, and the part it adds reads as
    // zeros. The file thus still begins like a genuine one.
    fixtures::write_bytes(path, start);
    std::filesystem::resize_file(path, bytes);
}

TEST(CliSafety, InputsTooLargeAreRefusedUnread) {
    // Read whole, these would take gigabytes, or never end (/dev/zero).
    TempDir dir;
    // 20 << 30 is 21474836480, the byte count the messages below quote. The shift is done in
    // uintmax_t because the result does not fit a 32-bit int.
    sparse(dir / "vast.sdf", a_picture(), std::uintmax_t{20} << 30);
    fixtures::write_grey_png(dir / "small.png", 8, 8, std::vector<std::uint8_t>(64, 0));
    sparse(dir / "vast.png", fixtures::read_bytes(dir / "small.png"), std::uintmax_t{20} << 30);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // "@" stands for the test's folder in arguments and messages alike. /dev/zero has no length to
    // report, so its message speaks of going past the limit, where the sparse files are refused
    // with their exact size. Picture files and images have separate limits, hence the encode case.
    const Case cases[] = {
        {{"decode", "@/vast.sdf", "@/out.png"}, "@/vast.sdf: too large: 21474836480 bytes (pembol-sdf reads picture files of up to 16 MiB)"},
        {{"check", "@/vast.sdf"}, "@/vast.sdf: too large: 21474836480 bytes (pembol-sdf reads picture files of up to 16 MiB)"},
        {{"sheet", "@/out.png", "@/vast.sdf"}, "@/vast.sdf: too large: 21474836480 bytes (pembol-sdf reads picture files of up to 16 MiB)"},
        {{"decode", "/dev/zero", "@/out.png"}, "/dev/zero: too large: it goes on past 16 MiB (pembol-sdf reads picture files of up to 16 MiB)"},
        {{"encode", "@/vast.png", "@/out.sdf"}, "@/vast.png: too large: 21474836480 bytes (pembol-sdf reads images of up to 256 MiB)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(at(a, dir));
        const auto r = tool(args);
        EXPECT_EQ(1, r.code) << args[0];
        EXPECT_EQ("pembol-sdf: " + at(c.message, dir) + "\n", r.err);
    }
    // Neither out.png nor out.sdf may appear: a refused input must not leave even an empty output.
    EXPECT_EQ((std::vector<std::string>{"small.png", "vast.png", "vast.sdf"}), dir.entries());
}

TEST(CliSafety, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", a_picture());
    fixtures::write_grey_png(dir / "in.png", 320, 200, std::vector<std::uint8_t>(64000, 255));
    std::filesystem::create_symlink(dir / "in.png", dir / "link.png");
    std::filesystem::create_hard_link(dir / "p.sdf", dir / "hard.sdf");
    // The folder has to exist for "@/sub/../in.png" to resolve to in.png.
    std::filesystem::create_directory(dir / "sub");
    const auto picture = fixtures::read_bytes(dir / "p.sdf");
    const auto image = fixtures::read_bytes(dir / "in.png");
    struct Case {
        std::vector<std::string> args;
        std::string output, input;
    };
    // The message must name both paths as they were typed, not as they resolve, so each case lists
    // its own output and input. An empty output marks the run that must succeed: p.sdf.png merely
    // begins with the input's name. The last case shows that --force does not lift this refusal,
    // and that an input later in the list is compared too.
    const Case cases[] = {
        {{"decode", "@/p.sdf", "@/p.sdf"}, "@/p.sdf", "@/p.sdf"},
        {{"encode", "@/in.png", "@/in.png"}, "@/in.png", "@/in.png"},
        {{"encode", "--lineart", "@/in.png", "@/link.png"}, "@/link.png", "@/in.png"},   // a link to the input
        {{"encode", "@/link.png", "@/sub/../in.png"}, "@/sub/../in.png", "@/link.png"},  // another path to it
        {{"decode", "@/hard.sdf", "@/p.sdf"}, "@/p.sdf", "@/hard.sdf"},                  // a second name of it
        {{"sheet", "@/p.sdf.png", "@/p.sdf"}, "", ""},                                    // not the same: works
        {{"sheet", "--force", "@/in.png", "@/p.sdf", "@/in.png"}, "@/in.png", "@/in.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(at(a, dir));
        const auto r = tool(args);
        if (c.output.empty()) {
            EXPECT_EQ(0, r.code) << r.err;
            // No comparison of the inputs here, but the next case makes it, so damage done by this
            // run would still show.
            continue;
        }
        EXPECT_EQ(1, r.code) << args[0];
        EXPECT_EQ("pembol-sdf: " + at(c.output, dir) + ": is the same file as the input " + at(c.input, dir) +
                      ": not written, so that the input stays as it is\n",
                  r.err);
        EXPECT_EQ(picture, fixtures::read_bytes(dir / "p.sdf"));
        EXPECT_EQ(image, fixtures::read_bytes(dir / "in.png"));
    }
    EXPECT_EQ((std::vector<std::string>{"hard.sdf", "in.png", "link.png", "p.sdf", "p.sdf.png", "sub"}), dir.entries());
}

TEST(CliSafety, ASheetOfManyPicturesNeedsNoMoreMemoryThanOfAFew) {
    // Held all at once, 200 pictures and their sheet would take some 40 MB
    // more than 10 do; a grid row at a time, the two runs peak alike.
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", a_picture());
    // A tool built with AddressSanitizer keeps freed memory aside for a while
    // to catch late uses of it; here it must hand it back at once.
    struct FreeAtOnce {
        const char* had = std::getenv("ASAN_OPTIONS");
        // Copied before the constructor runs, since setenv may invalidate the pointer getenv gave.
        // Members are initialised in the order they are declared, so `had` is set first;
        // afterwards it is only tested for null.
        std::string old = had ? had : "";
        // Options already set are kept and the new one is joined on with a colon: "a=1" becomes
        // "a=1:quarantine_size_mb=0".
        FreeAtOnce() { setenv("ASAN_OPTIONS", (old + (old.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1); }
        ~FreeAtOnce() {
            // A variable that was set but empty is put back as empty; one that was not set is
            // removed again.
            if (had) setenv("ASAN_OPTIONS", old.c_str(), 1);
            else unsetenv("ASAN_OPTIONS");
        }
    } free_at_once;
    // The same picture is named `count` times, so the two runs differ only in how many pictures
    // the sheet holds.
    auto peak = [&](int count) {
        std::vector<std::string> args = {"sheet", "--force", dir / "sheet.png"};
        for (int k = 0; k < count; ++k) args.push_back(dir / "p.sdf");
        const auto r = tool(args);
        EXPECT_EQ(0, r.code) << r.err;
        return r.peak_kib;
    };
    const long few = peak(10), many = peak(200);
    // A peak of zero would mean nothing was measured, and would make the division below
    // meaningless.
    ASSERT_GT(few, 0);
    // If 10 pictures peak at 8000 KiB, 200 must stay below 12000 KiB. Memory that grew with the
    // count would soon pass that, while small differences between runs do not.
    EXPECT_LT(static_cast<double>(many) / static_cast<double>(few), 1.5) << few << " KiB for 10, " << many << " KiB for 200";
}

TEST(CliSafety, APngThatClaimsMorePixelsThanItHoldsFailsWithoutTheirMemory) {
    // Taken at its word, the first would need 160 MB for its pixels and as
    // much again for libpng's rows.
    TempDir dir;
    fixtures::write_bytes(dir / "claims.png", fixtures::png_claiming(40'000'000, 1));
    fixtures::write_grey_png(dir / "small.png", 320, 200, std::vector<std::uint8_t>(64000, 255));
    const auto claims = tool({"encode", dir / "claims.png", dir / "out.sdf"});
    EXPECT_EQ(1, claims.code);
    // The / binds tighter than the +, so the path is joined before the message is put together.
    EXPECT_EQ("pembol-sdf: " + dir / "claims.png" +
                  ": damaged PNG file: its 69 bytes cannot hold the 40000000 x 1 pixels its header claims\n",
              claims.err);
    const auto small = tool({"encode", dir / "small.png", dir / "small.sdf"});
    ASSERT_EQ(0, small.code) << small.err;
    ASSERT_GT(small.peak_kib, 0);
    // An ordinary image gives the yardstick: refusing the claim may cost at most about what
    // reading 320 x 200 pixels does.
    EXPECT_LT(static_cast<double>(claims.peak_kib) / static_cast<double>(small.peak_kib), 1.5)
        << claims.peak_kib << " KiB for the claim, " << small.peak_kib << " KiB for a 320 x 200 image";
}

TEST(CliSafety, NamesWithControlBytesKeepEachMessageOneLine) {
    TempDir dir;
    // The quote after \x1b also ends the hex escape; a c directly behind it would be read as one
    // more hex digit.
    const std::string odd = dir / "a\nb\t\x1b\"c\\.sdf";
    // The quotes enclose the whole path, folder included, so the opening one comes before the
    // folder and the closing one ends the appended name.
    const std::string shown = std::string("\"").append(dir / "a\\nb\\t\\x1b\\\"c\\\\.sdf\"");
    fixtures::write_bytes(dir / "p.sdf", a_picture());
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The first two cases rely on the odd file not being there yet; it is written only after this
    // loop. An option is shown in single quotes, with its newline escaped in the same way.
    const Case cases[] = {
        {{"decode", odd, "@/out.png"}, "pembol-sdf: " + shown + ": cannot open: No such file or directory\n"},
        {{"info", odd}, "pembol-sdf: " + shown + ": cannot open: No such file or directory\n"},
        {{"decode", "@/p.sdf", "@/no\nsuch/out.png"},
         "pembol-sdf: \"@/no\\nsuch/out.png\": cannot write: No such file or directory\n"},
        {{"encode", "--bad\noption", "@/p.sdf", "@/out.sdf"},
         "pembol-sdf: unknown option '--bad\\noption' for encode (see pembol-sdf --help)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(at(a, dir));
        const auto r = tool(args);
        EXPECT_EQ(at(c.err, dir), r.err);
        EXPECT_EQ(1, fixtures::lines(r.err));
    }
    // The box page passes with one warning, so a single check prints the name on both standard
    // output and standard error.
    fixtures::write_bytes(odd, a_box_page());
    const auto checked = tool({"check", odd});
    EXPECT_EQ(1, fixtures::lines(checked.out)) << checked.out;
    // rfind from position 0 can match only at the very start, which makes this a "begins with"
    // test.
    EXPECT_EQ(0u, checked.out.rfind(shown + ": ok", 0)) << checked.out;
    EXPECT_EQ(1, fixtures::lines(checked.err)) << checked.err;  // the page's warning
    EXPECT_EQ(0u, checked.err.rfind("warning: " + shown + ": ", 0)) << checked.err;
}

// The parameter is a command line in which "OUT" marks the output, as its place differs: last for
// encode and decode, first for sheet.
class WriteProtected : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(WriteProtected, OutputIsKeptWithoutForceAndReplacedWithIt) {
    TempDir dir;
    fixtures::write_bytes(dir / "p.sdf", a_picture());
    fixtures::write_grey_png(dir / "in.png", 320, 200, std::vector<std::uint8_t>(64000, 0));
    const std::string out = dir / "out.png";
    fixtures::write_text(out, "keep me\n");
    ASSERT_EQ(0, chmod(out.c_str(), 0444));
    std::vector<std::string> args;
    for (const auto& a : GetParam()) args.push_back(a == "OUT" ? out : at(a, dir));
    const auto kept = tool(args);
    EXPECT_EQ(1, kept.code);
    EXPECT_EQ("pembol-sdf: " + out + ": is write-protected: not replaced (--force replaces it)\n", kept.err);
    EXPECT_EQ("keep me\n", fixtures::read_file(out));

    // Options follow the command, so --force goes in at index 1, giving for example encode --force
    // in.png out.png.
    args.insert(args.begin() + 1, "--force");
    const auto forced = tool(args);
    EXPECT_EQ(0, forced.code) << forced.err;
    EXPECT_NE("keep me\n", fixtures::read_file(out));
    // The old text is exactly 8 bytes long, so the new contents must be longer than what they
    // replaced.
    EXPECT_GT(fixtures::read_bytes(out).size(), 8u);
    struct stat st {};
    ASSERT_EQ(0, stat(out.c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 07777);  // replaced, with the mode it had
    // Nothing but the three files made above: neither the refused run nor the forced one leaves a
    // temporary file.
    EXPECT_EQ((std::vector<std::string>{"in.png", "out.png", "p.sdf"}), dir.entries());
}

// Each case is named after its command. Test names must be unique, so a second case for the same
// command would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Cli, WriteProtected,
                         ::testing::Values(std::vector<std::string>{"encode", "@/in.png", "OUT"},
                                           std::vector<std::string>{"decode", "@/p.sdf", "OUT"},
                                           std::vector<std::string>{"sheet", "OUT", "@/p.sdf"}),
                         [](const auto& info) { return info.param[0]; });

}  // namespace
