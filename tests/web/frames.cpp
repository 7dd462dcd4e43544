// Writes the frames the browser tests compare the page with: for each line of
// scenarios.txt, the program runs on the headless backend in the folder named
// there, makes the clicks (and takes back or puts back), and the frame it shows when it waits for the next
// input is written as NAME.ppm, and what the desktop's keep (Ctrl+S) writes
// of that frame as NAME.png, for the page's Keep to match byte for byte. The
// tests' own picture is written too, as apple.sdf, for the browser test to
// drop onto the page.
//
//   pembol_web_frames SCENARIOS PICTURES_DIR OUT_DIR
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "program/GLOBALS.h"
#include "program/PEMBOL.h"
#include "dos/frame.h"
#include "format/picture.h"
#include "dos/dosexit.h"
#include "dos/reset.h"
#include "backends/headless/headless.h"
#include "book/features.h"
#include "keeping/keep.h"

namespace fs = std::filesystem;

namespace {

struct Ended {
    int code;
};
[[noreturn]] void end_by_throwing(int code) { throw Ended{code}; }

// One step: a click at (x, y), or a take-back or put-back command (x < 0).
struct Step {
    int x, y;
    commands::Command command;
};

struct Scenario {
    std::string name, folder;
    std::vector<Step> steps;
};

std::vector<Scenario> read_scenarios(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Scenario> all;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Scenario s;
        if (!(words >> s.name >> s.folder) || (s.folder != "bundled" && s.folder != "own"))
            throw std::runtime_error(file + ":" + std::to_string(number) + ": needs a name and a folder (bundled or own)");
        std::string click;
        while (words >> click) {
            if (click == "undo" || click == "redo") {
                s.steps.push_back({-1, -1, click == "undo" ? commands::Command::Undo : commands::Command::Redo});
                continue;
            }
            int x = 0, y = 0;
            char comma = 0;
            std::istringstream xy(click);
            if (!(xy >> x >> comma >> y) || comma != ',' || x < 0 || x > 639 || y < 0 || y > 479)
                throw std::runtime_error(file + ":" + std::to_string(number) + ": bad click " + click);
            s.steps.push_back({x, y, commands::Command::Undo});
        }
        all.push_back(s);
    }
    return all;
}

// The tests' own picture: a white page in a black frame with a round fruit and
// its stalk, every shape closed.
std::vector<std::uint8_t> own_picture() {
    std::vector<std::uint8_t> px(sdfformat::kPixels, sdfformat::kWhite);
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < sdfformat::kWidth && y < sdfformat::kHeight) px[y * sdfformat::kWidth + x] = sdfformat::kBlack;
    };
    for (int y = 0; y < sdfformat::kHeight; ++y)
        for (int x = 0; x < sdfformat::kWidth; ++x) {
            if (x < 3 || y < 3 || x >= sdfformat::kWidth - 3 || y >= sdfformat::kHeight - 3) set(x, y);
            const int dx = x - 160, dy = y - 110;
            const int r2 = dx * dx + dy * dy;
            if (r2 >= 55 * 55 && r2 <= 59 * 59) set(x, y);          // the fruit
            if (x >= 158 && x <= 162 && y >= 30 && y <= 54) set(x, y);  // the stalk
            if (y >= 120 && y <= 123 && x >= 110 && x <= 210 && r2 < 55 * 55) set(x, y);  // a band across it
        }
    return sdfformat::encode_picture(px, "apple");
}

void write_ppm(const std::string& file, const std::vector<std::uint8_t>& frame) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "P6\n" << platform::kScreenWidth << " " << platform::kScreenHeight << "\n255\n";
    for (std::uint8_t c : frame) {
        const sdfformat::Rgb& rgb = sdfformat::kPalette[c & 15];
        out.put(static_cast<char>(rgb.r)).put(static_cast<char>(rgb.g)).put(static_cast<char>(rgb.b));
    }
    if (!out) throw std::runtime_error("cannot write " + file);
}

std::vector<std::uint8_t> run(const Scenario& s, const std::string& folder) {
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
    pembol_reset();
    platform::reset_all();
    platform::HeadlessBackend screen;
    for (const Step& step : s.steps) {
        if (step.x >= 0) screen.click(step.x, step.y);
        // With the key codes of Ctrl+Z and Ctrl+Y, as the page sends them.
        else screen.command(step.command, step.command == commands::Command::Undo ? 0x2C1A : 0x1519);
    }
    book::attach_features();
    platform::set_backend(&screen);
    set_exit_handler(end_by_throwing);
    try {
        pembol_main();
        throw std::runtime_error(s.name + ": the program ended before its clicks were used up");
    } catch (const platform::ScriptRanDry&) {
        // Every click was taken and the program waits for the next one.
    } catch (const Ended& e) {
        throw std::runtime_error(s.name + ": the program ended with exit code " + std::to_string(e.code));
    }
    std::vector<std::uint8_t> frame = screen.shown();
    platform::reset_all();
    platform::set_backend(nullptr);
    set_exit_handler(nullptr);
    if (frame.size() != static_cast<std::size_t>(platform::kScreenWidth * platform::kScreenHeight))
        throw std::runtime_error(s.name + ": no frame was shown");
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pembol_web_frames SCENARIOS PICTURES_DIR OUT_DIR\n";
        return 2;
    }
    try {
        const fs::path out = fs::absolute(argv[3]);
        const fs::path bundled = fs::absolute(argv[2]);
        const std::vector<Scenario> scenarios = read_scenarios(argv[1]);
        fs::create_directories(out);
        const fs::path own = out / "own-folder";
        fs::remove_all(own);
        fs::create_directories(own);
        for (const auto& entry : fs::directory_iterator(bundled))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), own / entry.path().filename());
        const std::vector<std::uint8_t> picture = own_picture();
        for (const char* name : {"apple.sdf", "cat-2.sdf"}) {
            std::ofstream file(own / name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
        }
        fs::copy_file(own / "apple.sdf", out / "apple.sdf", fs::copy_options::overwrite_existing);
        for (const Scenario& s : scenarios) {
            const auto frame = run(s, (s.folder == "own" ? own : bundled).string());
            write_ppm((out / (s.name + ".ppm")).string(), frame);
            // The desktop's keep names the file after the picture and the
            // time; here it is named after the scenario.
            const fs::path kept_folder = out / "kept";
            fs::remove_all(kept_folder);
            const keeping::KeepResult kept =
                keeping::keep_picture_in(kept_folder.string(), s.name, 0, frame.data(), sdfformat::kPalette.data());
            if (!kept.ok) throw std::runtime_error(s.name + ": the picture could not be kept: " + kept.error);
            fs::rename(kept.path, out / (s.name + ".png"));
            std::cout << s.name << ".ppm\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "pembol_web_frames: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
