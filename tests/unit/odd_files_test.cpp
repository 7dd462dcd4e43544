// The page decoder against the reference algorithm on odd picture files: the
// same frames, and the same decoder state left behind, at the program's four
// source rectangles and ratios and at others, drawing file after file (a short
// file is decoded over what the read buffer still holds from the one before).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>

#include "program/DOSACSDF.h"
#include "program/GLOBALS.h"
#include "program/PARCACIZ.h"
#include "dos/frame.h"
#include "dos/graphics.h"
#include "harness.h"
#include "odd_files.h"
#include "page_oracle.h"

namespace {

struct Rect {
    const char* name;
    std::int32_t l, t, r, b, x, y, orank;
};

const Rect kProgramRects[] = {
    {"picture", 0, 0, 320, 200, 0, 0, 8},
    {"preview", 0, 0, 320, 200, 2, 23, 4},
    {"panel", 0, 100, 70, 150, 0, 220, 16},
    {"button", 75, 100, 132, 122, 290, 400, 8},
};
const Rect kOtherRects[] = {
    {"quarter", 8, 4, 72, 44, 10, 20, 1},
    {"half", 0, 0, 320, 200, 0, 0, 2},
    {"ratio-3", 17, 90, 150, 130, 300, 10, 3},
    {"ratio-5", 3, 190, 40, 260, 100, 100, 5},
    {"ratio-12", 100, 150, 300, 199, 5, 5, 12},
    {"zero-width", 5, 0, 5, 3, 600, 0, 8},
    {"empty", 0, 60, 320, 40, 0, 0, 8},
    {"negative-origin", -10, -5, 30, 20, -3, -4, 4},
};

// Everything a drawing leaves behind that a later drawing or decode can see.
struct State {
    std::vector<std::uint8_t> frame, read_buffer, page;
    pembol::SDFFILEHEADER header;
    std::int32_t ii, ig, i;
    std::int16_t kat, geckat, zz, tek, renk, maxx, axx, ayy;
    long position;

    static State take() {
        State s;
        s.frame.assign(platform::frame(), platform::frame() + 640 * 480);
        s.read_buffer.assign(pembol::sdf.ak, pembol::sdf.ak + pembol::read_size);
        s.page.assign(pembol::per.ak, pembol::per.ak + pembol::page_size);
        s.header = pembol::sdfinfo;
        s.ii = pembol::ii, s.ig = pembol::ig, s.i = pembol::i;
        s.kat = pembol::kat, s.geckat = pembol::geckat, s.zz = pembol::zz, s.tek = pembol::tek, s.renk = pembol::renk;
        s.maxx = pembol::maxx, s.axx = pembol::axx, s.ayy = pembol::ayy;
        s.position = pembol::ac != nullptr ? std::ftell(pembol::ac) : -1;
        return s;
    }
    void put_back() const {
        std::memcpy(platform::frame_for_writing(), frame.data(), frame.size());
        std::memcpy(pembol::sdf.ak, read_buffer.data(), pembol::read_size);
        std::memcpy(pembol::per.ak, page.data(), pembol::page_size);
        pembol::sdfinfo = header;
        pembol::ii = ii, pembol::ig = ig, pembol::i = i;
        pembol::kat = kat, pembol::geckat = geckat, pembol::zz = zz, pembol::tek = tek, pembol::renk = renk;
        pembol::maxx = maxx, pembol::axx = axx, pembol::ayy = ayy;
    }
};

::testing::AssertionResult same(const State& want, const State& got) {
    std::string diff;
    if (want.frame != got.frame) {
        std::size_t n = 0;
        while (want.frame[n] == got.frame[n]) ++n;
        diff += " frame (first at " + std::to_string(n % 640) + "," + std::to_string(n / 640) + ": " +
                std::to_string(want.frame[n]) + " wanted, " + std::to_string(got.frame[n]) + ")";
    }
    if (want.read_buffer != got.read_buffer) diff += " read buffer";
    if (want.page != got.page) diff += " page";
    auto field = [&diff](const char* name, long w, long g) {
        if (w != g) diff += std::string(" ") + name + " " + std::to_string(w) + "/" + std::to_string(g);
    };
    field("ii", want.ii, got.ii);
    field("ig", want.ig, got.ig);
    field("i", want.i, got.i);
    field("kat", want.kat, got.kat);
    field("geckat", want.geckat, got.geckat);
    field("zz", want.zz, got.zz);
    field("tek", want.tek, got.tek);
    field("renk", want.renk, got.renk);
    field("maxx", want.maxx, got.maxx);
    field("axx", want.axx, got.axx);
    field("ayy", want.ayy, got.ayy);
    field("file position", want.position, got.position);
    if (diff.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs in" << diff;
}

class OddFiles : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start_graphics();
        files_ = odd::quick_files();
        // The bundled pictures too: well-formed pages must not change at all.
        for (const auto& entry : std::filesystem::directory_iterator(PEMBOL_PICTURES_DIR)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            files_.push_back({"bundled-" + entry.path().stem().string(), bytes});
        }
        for (const auto& f : files_) write(f);
    }
    void write(const odd::File& f) {
        std::ofstream out(path(f.name + ".sdf"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    }
    // Draws the rectangles one after the other on the open file `name`, each
    // with the reference and then, from the same state, with the program.
    void compare(const std::string& name, const std::vector<Rect>& rects) {
        const State before_open = State::take();
        dosyaac((name + ".sdf").c_str());
        for (const Rect& r : rects) {
            SCOPED_TRACE(name + " at " + r.name);
            const State before = State::take();
            clearviewport();
            oracle::parcaciz(r.l, r.t, r.r, r.b, r.x, r.y, r.orank);
            const State want = State::take();
            if (&r == &rects.front()) {
                // The program's run opens the file afresh from the same state.
                before_open.put_back();
                dosyaac((name + ".sdf").c_str());
            } else {
                before.put_back();
                std::fseek(pembol::ac, before.position, SEEK_SET);
            }
            clearviewport();
            parcaciz(r.l, r.t, r.r, r.b, r.x, r.y, r.orank);
            const State got = State::take();
            ASSERT_TRUE(same(want, got));
        }
    }
    std::vector<odd::File> files_;
};

// Each rectangle on every file in turn, opening each file afresh.
TEST_F(OddFiles, EveryRectangleDrawsTheReferenceFrames) {
    std::vector<Rect> all(std::begin(kProgramRects), std::end(kProgramRects));
    all.insert(all.end(), std::begin(kOtherRects), std::end(kOtherRects));
    for (const Rect& r : all)
        for (const auto& f : files_) compare(f.name, {r});
}

// Several drawings of one open file, as the chooser draws its artwork: a later
// drawing may start before, at or after the page the one before ended on.
TEST_F(OddFiles, DrawingsOfOneOpenFileInTurn) {
    const std::vector<Rect> walk = {
        {"top rows", 0, 0, 320, 10, 0, 0, 8},   {"bottom rows", 0, 150, 320, 200, 0, 0, 8},
        kProgramRects[2],                       kProgramRects[3],
        {"page 1 only", 0, 101, 320, 199, 0, 0, 4}, {"page 1 again", 0, 101, 320, 199, 0, 0, 4},
        kProgramRects[1],                       kProgramRects[0],
    };
    for (const auto& f : files_) compare(f.name, walk);
}

}  // namespace
