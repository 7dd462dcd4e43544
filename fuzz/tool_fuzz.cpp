// Fuzz target: the picture tool's commands (psdf::run, as its command line
// runs them, book included) on picture files and PNG images made from the
// input. A PNG is either built with libpng from fuzzed size, colour type,
// depth and pixels, or is the input's own bytes after a PNG signature with
// every chunk's checksum put right, so that the mutations reach the image
// decoder's checks (the seed png_claims_size is such a PNG, whose header
// claims far more pixels than its data can hold, for the check of a PNG's
// size against its length).
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "pembol-sdf/cli.h"

namespace {

// A PNG of fuzzed form and pixels, written with libpng.
std::vector<std::uint8_t> built_png(FuzzedDataProvider& p) {
    // Half the inputs take exactly 320 by 200, a pair the free ranges would hit only once in
    // 350,000 even draws.
    const bool exact = p.ConsumeBool();
    const int w = exact ? 320 : p.ConsumeIntegralInRange<int>(1, 700);
    const int h = exact ? 200 : p.ConsumeIntegralInRange<int>(1, 500);
    static const int types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_PALETTE,
                                PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB_ALPHA};
    const int type = p.PickValueInArray(types);
    int depth = 8;
    // The PNG format allows only certain depths for each colour type. Any other pair would make
    // png_set_IHDR raise an error, and the input would be spent on an empty file.
    if (type == PNG_COLOR_TYPE_GRAY) depth = p.PickValueInArray({1, 2, 4, 8, 16});
    else if (type == PNG_COLOR_TYPE_PALETTE) depth = p.PickValueInArray({1, 2, 4, 8});
    else depth = p.PickValueInArray({8, 16});
    const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rows are packed and rounded up to whole bytes: 3 grey pixels at depth 2 are 6 bits, and (6 +
    // 7) / 8 gives 1 byte.
    const std::size_t row_bytes = (static_cast<std::size_t>(w) * channels * depth + 7) / 8;
    std::vector<std::uint8_t> seed = p.ConsumeBytes<std::uint8_t>(4096);
    // The seed is indexed modulo its size below, so it must hold at least one byte.
    if (seed.empty()) seed.push_back(0xFF);

    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here. The caller then gets no bytes and writes an
    // empty in.png, which the tool still has to deal with.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out,
                     [](png_structp s, png_bytep d, png_size_t n) {
                         auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(s));
                         v->insert(v->end(), d, d + n);
                     },
                     nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        // Between 1 entry and as many as the depth can index, so never over the 256 of the array:
        // at depth 2 a first seed byte of 5 gives 1 + 5 % 4 = 2. Pixels come from raw seed bytes
        // and can name entries past the last.
        const int entries = 1 + seed[0] % (1 << depth);
        for (int k = 0; k < entries; ++k)
            palette[k] = {seed[(3 * k) % seed.size()], seed[(3 * k + 1) % seed.size()], seed[(3 * k + 2) % seed.size()]};
        png_set_PLTE(png, info, palette, entries);
    }
    png_write_info(png, info);
    std::vector<std::uint8_t> row(row_bytes);
    for (int yy = 0; yy < h; ++yy) {
        // The seed runs on from row to row instead of starting again: with 5 seed bytes and rows
        // of 3, row 0 takes bytes 0, 1, 2 and row 1 takes 3, 4, 0.
        for (std::size_t k = 0; k < row_bytes; ++k) row[k] = seed[(yy * row_bytes + k) % seed.size()];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The bytes after a PNG signature, each chunk's CRC recomputed.
std::vector<std::uint8_t> checksummed_png(const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), body.begin(), body.end());
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
    // least one can take. This bound also keeps the subtraction below from wrapping.
    while (at + 12 <= out.size()) {
        const std::uint32_t len = (std::uint32_t{out[at]} << 24) | (out[at + 1] << 16) | (out[at + 2] << 8) | out[at + 3];
        // A length that reaches past the end stops the walk and leaves the rest as it came. With
        // 40 bytes in all and a chunk at 8, a length of 20 just fits and 21 stops. Comparing this
        // way round avoids adding to a huge length.
        if (len > out.size() - at - 12) break;
        // The CRC covers the type and the data but not the length, hence the start at 4 and the 4
        // extra bytes. It is stored with the high byte first.
        const uLong crc = crc32(0, out.data() + at + 4, 4 + len);
        for (int k = 0; k < 4; ++k) out[at + 8 + len + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + len;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::fresh_program();
    fuzz::end_program();
    FuzzedDataProvider p(data, size);
    // FuzzedDataProvider takes numbers and flags from the end of the input and byte blocks from
    // its front. The command is thus the last byte modulo 6: a 7 there picks decode. Adding or
    // reordering draws changes what existing corpus inputs mean.
    const int command = p.ConsumeIntegralInRange<int>(0, 5);
    std::vector<std::string> args;
    const std::string dir = fuzz::folder() + "/";
    std::error_code ignored;
    // The names are the same for every input, so a file left by the last one could otherwise be
    // taken for this one's and make a crash impossible to repeat.
    for (const char* old : {"out.png", "out.sdf", "out.pdf", "a.sdf", "b.sdf", "in.png"}) std::filesystem::remove(dir + old, ignored);
    // Draws a length, then at most that many bytes. When the input runs short the file is shorter
    // or empty, so the second picture of a command is often empty.
    auto picture = [&](const char* name) {
        const auto bytes = p.ConsumeBytes<std::uint8_t>(p.ConsumeIntegralInRange<std::size_t>(0, 70000));
        return fuzz::write(name, bytes.data(), bytes.size());
    };
    switch (command) {
        case 0: {  // encode
            // The checksummed form uses up the whole input, and an exhausted provider answers
            // false, so the options below are added only to runs with a built PNG.
            const auto png = p.ConsumeBool() ? built_png(p) : checksummed_png(p.ConsumeRemainingBytes<std::uint8_t>());
            const std::string in = fuzz::write("in.png", png.data(), png.size());
            args = {"encode"};
            if (p.ConsumeBool()) args.push_back("--lineart");
            if (p.ConsumeBool()) args.push_back("--photo");
            if (p.ConsumeBool()) args.push_back("--fit");
            if (p.ConsumeBool()) args.insert(args.end(), {"--margin", std::to_string(p.ConsumeIntegralInRange<int>(0, 70))});
            if (p.ConsumeBool()) args.insert(args.end(), {"--title", p.ConsumeRandomLengthString(30)});
            args.insert(args.end(), {in, dir + "out.sdf"});
            break;
        }
        case 1: {  // decode
            args = {"decode"};
            if (p.ConsumeBool()) args.push_back("--x2");
            args.push_back(picture("a.sdf"));
            args.push_back(dir + "out.png");
            break;
        }
        case 2:  // info
            args = {"info", picture("a.sdf")};
            break;
        case 3:  // check
            // Braced lists are evaluated from left to right, so a.sdf takes its bytes before
            // b.sdf.
            args = {"check", picture("a.sdf"), picture("b.sdf")};
            break;
        case 4: {  // sheet
            args = {"sheet"};
            if (p.ConsumeBool()) args.insert(args.end(), {"--columns", std::to_string(p.ConsumeIntegralInRange<int>(0, 70))});
            // Here and in book the output path comes before the pictures, while encode and decode
            // take it last.
            args.push_back(dir + "out.png");
            args.push_back(picture("a.sdf"));
            args.push_back(picture("b.sdf"));
            break;
        }
        case 5: {  // book
            args = {"book"};
            if (p.ConsumeBool()) args.insert(args.end(), {"--paper", p.ConsumeBool() ? "letter" : "a4"});
            if (p.ConsumeBool()) args.insert(args.end(), {"--title", p.ConsumeRandomLengthString(60)});
            args.push_back(dir + "out.pdf");
            args.push_back(picture("a.sdf"));
            args.push_back(picture("b.sdf"));
            break;
        }
    }
    // The command's messages are caught in strings and its result is ignored: refusing an input is
    // a fair end, and only a crash, a sanitizer report, an escaped exception or a timeout counts
    // as a finding.
    std::ostringstream out, err;
    psdf::run(args, out, err);
    return 0;
}
