// The browser backend's parts that need no browser: the page's key names to
// BIOS key codes, and adding the user's pictures to the folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "format/picture.h"
#include "apps/web/picture_folder.h"
#include "backends/web/web_keys.h"

namespace {

namespace fs = std::filesystem;
using platform::kWebAlt;
using platform::kWebCapsLock;
using platform::kWebCtrl;
using platform::kWebNumLock;
using platform::kWebShift;

struct KeyCase {
    const char* code;
    unsigned modifiers;
    std::uint16_t bios;
};

class WebKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WebKeys, GiveTheBiosKeyCode) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(platform::web_bios_key(c.code, c.modifiers), c.bios) << c.code << " with modifiers " << c.modifiers;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebKeys,
    ::testing::Values(KeyCase{"KeyA", 0, 0x1E61}, KeyCase{"KeyA", kWebShift, 0x1E41},
                      KeyCase{"KeyA", kWebCapsLock, 0x1E41}, KeyCase{"KeyA", kWebShift | kWebCapsLock, 0x1E61},
                      KeyCase{"KeyM", 0, 0x326D}, KeyCase{"KeyZ", kWebCtrl, 0x2C1A}, KeyCase{"KeyY", kWebCtrl, 0x1519},
                      KeyCase{"KeyA", kWebAlt, 0x1E00}, KeyCase{"Digit1", 0, 0x0231},
                      KeyCase{"Digit1", kWebShift, 0x0221}, KeyCase{"Digit0", 0, 0x0B30},
                      KeyCase{"Digit9", kWebShift, 0x0A28}, KeyCase{"Space", 0, 0x3920}, KeyCase{"Enter", 0, 0x1C0D},
                      KeyCase{"NumpadEnter", 0, 0x1C0D}, KeyCase{"Escape", 0, 0x011B},
                      KeyCase{"Backspace", 0, 0x0E08}, KeyCase{"Slash", kWebShift, 0x353F},
                      KeyCase{"ArrowUp", 0, 0x4800}, KeyCase{"ArrowDown", 0, 0x5000},
                      KeyCase{"ArrowLeft", 0, 0x4B00}, KeyCase{"ArrowRight", 0, 0x4D00},
                      KeyCase{"Numpad8", 0, 0x4800}, KeyCase{"Numpad8", kWebNumLock, 0x4838},
                      KeyCase{"Numpad0", kWebNumLock, 0x5230}, KeyCase{"Numpad1", 0, 0x4F00},
                      KeyCase{"NumpadDecimal", kWebNumLock, 0x532E}, KeyCase{"F1", 0, 0x3B00},
                      KeyCase{"F10", 0, 0x4400},
                      // Keys the BIOS key read never hands out, and names that are no key.
                      KeyCase{"F11", 0, 0}, KeyCase{"MetaLeft", 0, 0}, KeyCase{"ShiftLeft", 0, 0},
                      KeyCase{"", 0, 0}, KeyCase{"KeyAA", 0, 0}, KeyCase{"Key", 0, 0}, KeyCase{"Digit10", 0, 0}));

TEST(WebKeys, NoNameIsNoKey) { EXPECT_EQ(platform::web_bios_key(nullptr, 0), 0); }

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pembol-web-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        std::vector<std::uint8_t> px(sdfformat::kPixels, sdfformat::kWhite);
        for (int x = 0; x < sdfformat::kWidth; ++x) px[100 * sdfformat::kWidth + x] = sdfformat::kBlack;
        picture_ = sdfformat::encode_picture(px, "test");
        bundled_ = picture_;
        bundled_.back() ^= 0x01;  // a different picture under the bundled name
        write("cat.sdf", bundled_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read(const std::string& name) const {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& e : fs::directory_iterator(folder_)) all.insert(e.path().filename().string());
        return all;
    }
    platform::AddedPicture add(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return platform::add_picture(folder_, name, bytes.data(), bytes.size());
    }

    std::string folder_;
    std::vector<std::uint8_t> picture_, bundled_;
};

TEST_F(PictureFolder, AGoodPictureIsStoredUnderItsOwnName) {
    const auto added = add("apple.sdf", picture_);
    ASSERT_TRUE(added.ok) << added.reason;
    EXPECT_EQ(added.name, "apple.sdf");
    EXPECT_EQ(read("apple.sdf"), picture_);
    // Upper case is listed all the same.
    EXPECT_TRUE(add("PEAR.SDF", picture_).ok);
    EXPECT_EQ(names(), (std::set<std::string>{"apple.sdf", "cat.sdf", "PEAR.SDF"}));
}

TEST_F(PictureFolder, ATakenNameGivesWayToAFreeOneAndNothingIsReplaced) {
    const auto second = add("cat.sdf", picture_);
    ASSERT_TRUE(second.ok) << second.reason;
    EXPECT_EQ(second.name, "cat-2.sdf");
    const auto third = add("cat.sdf", picture_);
    ASSERT_TRUE(third.ok) << third.reason;
    EXPECT_EQ(third.name, "cat-3.sdf");
    EXPECT_EQ(read("cat.sdf"), bundled_);
    EXPECT_EQ(read("cat-2.sdf"), picture_);
    EXPECT_EQ(read("cat-3.sdf"), picture_);
}

TEST_F(PictureFolder, NamesTheChooserWouldLeaveOutAreRefused) {
    const std::string longest = std::string(35, 'a') + ".sdf";  // 39 characters: listed
    for (const std::string& name : {std::string(".hidden.sdf"), std::string("apple.png"), std::string("apple"),
                                    std::string("sub/apple.sdf"), std::string(""), "b" + longest}) {
        const auto added = add(name, picture_);
        EXPECT_FALSE(added.ok) << name;
        EXPECT_NE(added.reason.find("chooser lists"), std::string::npos) << added.reason;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf"}));
    ASSERT_TRUE(add(longest, picture_).ok);
    // Taken, and its free names ("-2") would be too long to be listed.
    const auto again = add(longest, picture_);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.reason.find("no free name"), std::string::npos) << again.reason;
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf", longest}));
}

TEST_F(PictureFolder, FilesThatAreNoPictureAreRefusedWithTheFault) {
    std::vector<std::uint8_t> cut(picture_.begin(), picture_.begin() + 60);
    std::vector<std::uint8_t> wide = picture_;
    wide[21] = 0x41;  // 321 wide
    wide[22] = 0x01;
    std::vector<std::uint8_t> far = picture_;
    far[30] = 0xFF;   // data start far beyond the end
    far[31] = 0xFF;
    std::vector<std::uint8_t> short_data(picture_.begin(), picture_.end() - 100);
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {cut, "header cut short"}, {wide, "size is 321 x 200"}, {far, "data start"}, {short_data, "cut short"},
        {{}, "header cut short"}};
    for (const auto& [bytes, fault] : cases) {
        const auto added = add("bad.sdf", bytes);
        EXPECT_FALSE(added.ok) << fault;
        EXPECT_EQ(added.reason.rfind("it is not a picture: ", 0), 0u) << added.reason;
        EXPECT_NE(added.reason.find(fault), std::string::npos) << added.reason;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf"}));
}

}  // namespace
