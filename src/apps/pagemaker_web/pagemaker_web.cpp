// The page-maker's WebAssembly module: an image the browser decoded (RGBA,
// already turned upright) made into a colouring page as `pembol-sdf encode`
// makes it (--photo for a photo, --lineart --fit for a drawing), judged as
// `check` judges it and drawn as `check --show` draws it; then the page as a
// picture file, under the title the user gives it. The worker calls these
// one at a time; each answer stays until the next page is made.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pagemaker/convert.h"
#include "pagemaker/regions.h"
#include "pagemaker/show.h"

namespace {

// The largest image taken: the page keeps below it (it shrinks a photo to
// the converter's size first), so this only guards the memory.
constexpr int kLongestSide = 8192;
constexpr long kMostPixels = 40L * 1000 * 1000;

struct Made {
    std::vector<std::uint8_t> page;  // 320 x 200 colour indexes
    std::vector<std::uint8_t> show;  // the regions drawn, 640 x 400 RGB
    std::vector<std::uint8_t> file;  // the picture file, once asked for
    std::string report;              // what was found, as JSON
};
Made g_made;

void add_json_string(std::string& out, const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void add_json_list(std::string& out, const char* key, const std::vector<std::string>& items) {
    out += ",\"";
    out += key;
    out += "\":[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        add_json_string(out, items[i]);
    }
    out += ']';
}

std::string refusal(const std::string& why) {
    std::string out = "{\"error\":";
    add_json_string(out, why);
    return out + "}";
}

// The report: the page's regions (how many, the smallest, how many too thin),
// the check's faults and warnings, and what the conversion noticed.
std::string report_of(const psdf::PageReport& r, const std::vector<std::string>& noticed) {
    std::string out = "{\"regions\":" + std::to_string(r.regions.size());
    out += ",\"smallest\":" + std::to_string(r.smallest >= 0 ? r.regions[r.smallest].size : 0);
    out += ",\"colouringPage\":";
    out += r.colouring_page ? "true" : "false";
    out += ",\"thin\":" + std::to_string(r.thin_regions);
    int gaps = 0, necks = 0;
    for (const auto& leak : r.leaks) (leak.neck ? necks : gaps) += 1;
    out += ",\"gaps\":" + std::to_string(gaps) + ",\"necks\":" + std::to_string(necks);
    add_json_list(out, "faults", r.faults);
    add_json_list(out, "warnings", r.warnings);
    add_json_list(out, "noticed", noticed);
    return out + "}";
}

}  // namespace

extern "C" {

// Makes the page from width x height RGBA pixels at `rgba`, as a photo when
// `photo` is not 0, else as a drawing; returns the report (JSON text), or
// {"error": why} when the image cannot be taken.
EMSCRIPTEN_KEEPALIVE const char* pagemaker_make(const std::uint8_t* rgba, int width, int height, int photo) {
    g_made = Made{};
    if (width < 1 || height < 1 || width > kLongestSide || height > kLongestSide ||
        static_cast<long>(width) * height > kMostPixels) {
        g_made.report = refusal("the image is " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels, more than the page-maker takes");
        return g_made.report.c_str();
    }
    psdf::RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    psdf::ConvertOptions options;
    options.photo = photo != 0;
    options.lineart = true;
    options.fit = true;
    std::vector<std::string> noticed;
    g_made.page = psdf::to_picture(image, options, "the image", &noticed);
    image = psdf::RgbaImage{};
    const psdf::PageReport report = psdf::analyse_page(g_made.page);
    g_made.show = psdf::draw_show(report);
    g_made.report = report_of(report, noticed);
    return g_made.report.c_str();
}

// The page made last: 320 x 200 colour indexes, row by row (null before one).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagemaker_page() { return g_made.page.empty() ? nullptr : g_made.page.data(); }

// Its regions drawn: 640 x 400 pixels, 3 bytes (RGB) each.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagemaker_show() { return g_made.show.empty() ? nullptr : g_made.show.data(); }

// The page as a picture file titled `title`; its length is pagemaker_file_size().
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagemaker_file(const char* title) {
    if (g_made.page.empty()) return nullptr;
    g_made.file = sdfformat::encode_picture(g_made.page, title);
    return g_made.file.data();
}

EMSCRIPTEN_KEEPALIVE int pagemaker_file_size() { return static_cast<int>(g_made.file.size()); }

}  // extern "C"
