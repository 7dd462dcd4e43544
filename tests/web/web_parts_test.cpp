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
#include "commands/commands.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using platform::kWebAlt;
using platform::kWebCapsLock;
using platform::kWebCtrl;
using platform::kWebNumLock;
using platform::kWebShift;

// The page's key names to the USB HID usages of the PC key table (what a
// usage gives as a BIOS key code is pc_keys_test.cpp's table).
struct NameCase {
    const char* code;
    int usage;
};

class WebKeyNames : public ::testing::TestWithParam<NameCase> {};

// A usage of 0 stands for no key, which is also the answer for a null name.
TEST_P(WebKeyNames, GiveTheUsage) { EXPECT_EQ(platform::web_key_usage(GetParam().code), GetParam().usage); }

INSTANTIATE_TEST_SUITE_P(
    Table, WebKeyNames,
    ::testing::Values(NameCase{"KeyA", 0x04}, NameCase{"KeyM", 0x10}, NameCase{"KeyZ", 0x1D}, NameCase{"Digit1", 0x1E},
                      NameCase{"Digit9", 0x26}, NameCase{"Digit0", 0x27}, NameCase{"Numpad1", 0x59},
                      NameCase{"Numpad8", 0x60}, NameCase{"Numpad0", 0x62}, NameCase{"Enter", 0x28},
                      NameCase{"NumpadEnter", 0x58}, NameCase{"Escape", 0x29}, NameCase{"Backspace", 0x2A},
                      NameCase{"Space", 0x2C}, NameCase{"Slash", 0x38}, NameCase{"F1", 0x3A}, NameCase{"F10", 0x43},
                      NameCase{"F11", 0x44}, NameCase{"ArrowRight", 0x4F}, NameCase{"ArrowLeft", 0x50},
                      NameCase{"ArrowDown", 0x51}, NameCase{"ArrowUp", 0x52}, NameCase{"NumpadDecimal", 0x63},
                      NameCase{"IntlBackslash", 0x64},
                      // Keys the PC keyboard has no code for, and names that are no key.
                      NameCase{"MetaLeft", 0}, NameCase{"ShiftLeft", 0}, NameCase{"", 0}, NameCase{"KeyAA", 0},
                      NameCase{"Key", 0}, NameCase{"Digit10", 0}, NameCase{nullptr, 0}));

// Each of the page's modifier bits reaches the PC key table.
struct ModifierCase {
    const char* code;
    unsigned modifiers;
    // The high byte is the scan code and the low byte the character.
    std::uint16_t bios;
};

class WebKeyModifiers : public ::testing::TestWithParam<ModifierCase> {};

TEST_P(WebKeyModifiers, ReachTheBiosKeyCode) {
    EXPECT_EQ(platform::web_bios_key(GetParam().code, GetParam().modifiers), GetParam().bios);
}

// KeyA keeps scan code 0x1E in every row while the low byte follows the modifier: 0x61 is 'a',
// 0x41 is 'A' with Shift or Caps Lock, 0x01 is Ctrl+A, and Alt leaves 0. Numpad8 under Num Lock
// gives scan code 0x48 with 0x38, the digit '8'. A key without a code, or a null name, gives 0 for
// the whole value.
INSTANTIATE_TEST_SUITE_P(
    Table, WebKeyModifiers,
    ::testing::Values(ModifierCase{"KeyA", 0, 0x1E61}, ModifierCase{"KeyA", kWebShift, 0x1E41},
                      ModifierCase{"KeyA", kWebCapsLock, 0x1E41}, ModifierCase{"KeyA", kWebCtrl, 0x1E01},
                      ModifierCase{"KeyA", kWebAlt, 0x1E00}, ModifierCase{"Numpad8", kWebNumLock, 0x4838},
                      ModifierCase{"F11", 0, 0}, ModifierCase{nullptr, 0, 0}));

// The command a key gives goes by the key's meaning (KeyboardEvent.key), not
// by where it sits: the rows of the key table itself are key_table_test.cpp's.
TEST(WebKeys, CommandsGoByTheKeysMeaning) {
    using commands::Command;
    // The lookup returns a plain int, with -1 for no command, so the enum values are cast before
    // they are compared.
    auto id = [](Command c) { return static_cast<int>(c); };
    EXPECT_EQ(platform::web_key_command("z", kWebCtrl), id(Command::Undo));
    EXPECT_EQ(platform::web_key_command("y", kWebCtrl), id(Command::Redo));
    // With Shift held the page's key is the capital letter, and the same Z key then means Redo
    // instead of Undo.
    EXPECT_EQ(platform::web_key_command("Z", kWebCtrl | kWebShift), id(Command::Redo));
    EXPECT_EQ(platform::web_key_command("F11", 0), id(Command::ToggleFullScreen));
    // Ctrl alone gives Undo, but Alt held with it leaves no command, and neither does the bare
    // letter.
    EXPECT_EQ(platform::web_key_command("z", kWebCtrl | kWebAlt), -1);
    EXPECT_EQ(platform::web_key_command("z", 0), -1);
    EXPECT_EQ(platform::web_key_command(nullptr, kWebCtrl), -1);
}

// Gives each test a fresh folder that already holds cat.sdf. The file there differs from picture_,
// the picture the tests add, so reading a name back tells which of the two is stored under it.
class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temp_.path();
        std::vector<std::uint8_t> px(sdfformat::kPixels, sdfformat::kWhite);
        // One black line across the whole of row 100 on a white page.
        for (int x = 0; x < sdfformat::kWidth; ++x) px[100 * sdfformat::kWidth + x] = sdfformat::kBlack;
        picture_ = sdfformat::encode_picture(px, "test");
        bundled_ = picture_;
        // Only the last byte changes, by its lowest bit, so the length and the header stay the
        // same and just a comparison of contents can tell the two apart.
        bundled_.back() ^= 0x01;  // a different picture under the bundled name
        write("cat.sdf", bundled_);
    }


    // Writes straight to the folder, past the checks of add_picture. The stream is a temporary, so
    // the file is flushed and closed when the statement ends and can be read back at once.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(folder_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as no bytes, so a missing picture fails the comparison in
    // the test instead of throwing.
    std::vector<std::uint8_t> read(const std::string& name) const {
        std::ifstream in(folder_ + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A directory is listed in no fixed order; the set makes the comparison independent of it.
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& e : fs::directory_iterator(folder_)) all.insert(e.path().filename().string());
        return all;
    }
    // An empty vector passes a size of 0 and perhaps a null pointer, which the last row of the
    // refused files relies on being handled.
    platform::AddedPicture add(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return platform::add_picture(folder_, name, bytes.data(), bytes.size());
    }

    support::TempDir temp_{"pembol-web"};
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

// The number goes before the extension and starts at 2. The second add of cat.sdf finds both
// cat.sdf and cat-2.sdf taken and so gets cat-3.sdf; the returned name is how the caller learns
// where the picture went.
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
    // 35 letters and the 4 characters of ".sdf" make 39. The "b" put in front below makes 40,
    // which is refused, so the two names lie on either side of the limit.
    const std::string longest = std::string(35, 'a') + ".sdf";  // 39 characters: listed
    for (const std::string& name : {std::string(".hidden.sdf"), std::string("apple.png"), std::string("apple"),
                                    std::string("sub/apple.sdf"), std::string(""), "b" + longest}) {
        // The bytes are a good picture each time, so a refusal can come only from the name.
        const auto added = add(name, picture_);
        EXPECT_FALSE(added.ok) << name;
        EXPECT_NE(added.reason.find("chooser lists"), std::string::npos) << added.reason;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf"}));
    // This must succeed, because the next add needs the name to be taken already.
    ASSERT_TRUE(add(longest, picture_).ok);
    // Taken, and its free names ("-2") would be too long to be listed.
    const auto again = add(longest, picture_);
    // With "-2" put in, the name would grow from 39 to 41 characters, past the limit, so the add
    // fails instead of storing a picture under a name that is not listed.
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.reason.find("no free name"), std::string::npos) << again.reason;
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf", longest}));
}

TEST_F(PictureFolder, FilesThatAreNoPictureAreRefusedWithTheFault) {
    std::vector<std::uint8_t> cut(picture_.begin(), picture_.begin() + 60);
    std::vector<std::uint8_t> wide = picture_;
    // The width is stored low byte first: 0x41 and then 0x01 make 0x0141, which is 321.
    wide[21] = 0x41;  // 321 wide
    wide[22] = 0x01;
    std::vector<std::uint8_t> far = picture_;
    far[30] = 0xFF;   // data start far beyond the end
    far[31] = 0xFF;
    // The header is whole here and only the last 100 bytes are gone, unlike the 60-byte cut above,
    // which ends inside the header.
    std::vector<std::uint8_t> short_data(picture_.begin(), picture_.end() - 100);
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {cut, "header cut short"}, {wide, "size is 321 x 200"}, {far, "data start"}, {short_data, "cut short"},
        {{}, "header cut short"}};
    for (const auto& [bytes, fault] : cases) {
        const auto added = add("bad.sdf", bytes);
        EXPECT_FALSE(added.ok) << fault;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the reason begins with these words; the next line looks for the particular fault
        // anywhere after them.
        EXPECT_EQ(added.reason.rfind("it is not a picture: ", 0), 0u) << added.reason;
        EXPECT_NE(added.reason.find(fault), std::string::npos) << added.reason;
    }
    // A refused file must leave nothing behind, not even a partly written bad.sdf.
    EXPECT_EQ(names(), (std::set<std::string>{"cat.sdf"}));
}

}  // namespace
