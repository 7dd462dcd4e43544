// The one rule for a name that takes no file's place: the plain name, then
// -2, -3 ... up to -999, stopping at the first name used or at a failure;
// and the names of the user's pictures in the chooser: the chooser's
// characters, 12 at most, the stem giving way to the number.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/free_name.h"

namespace {

using files::NameAttempt;

TEST(FreeName, TriesThePlainNameThenTheNumberedOnesInOrder) {
    std::vector<std::string> tried;
    const std::string got = files::first_free_name("cat", ".sdf", [&](const std::string& name) {
        tried.push_back(name);
        return tried.size() < 3 ? NameAttempt::Taken : NameAttempt::Done;
    });
    EXPECT_EQ(got, "cat-3.sdf");
    EXPECT_EQ(tried, (std::vector<std::string>{"cat.sdf", "cat-2.sdf", "cat-3.sdf"}));
}

TEST(FreeName, AFailureStopsTheSearch) {
    int tries = 0;
    const std::string got = files::first_free_name("cat", ".sdf", [&](const std::string&) {
        ++tries;
        return tries == 1 ? NameAttempt::Taken : NameAttempt::Failed;
    });
    EXPECT_EQ(got, "");
    EXPECT_EQ(tries, 2);
}

TEST(FreeName, GivesUpAfterNineHundredAndNinetyNine) {
    std::string last;
    int tries = 0;
    const std::string got = files::first_free_name("cat", ".sdf", [&](const std::string& name) {
        last = name;
        ++tries;
        return NameAttempt::Taken;
    });
    EXPECT_EQ(got, "");
    EXPECT_EQ(tries, 999);
    EXPECT_EQ(last, "cat-999.sdf");
}

TEST(FreeName, ANameTooLongForItsNumberIsNotMadeUnlessCut) {
    const files::Naming whole{9, false, 999};
    EXPECT_EQ(files::numbered_name("abcde", ".sdf", 1, whole), "abcde.sdf");
    EXPECT_EQ(files::numbered_name("abcde", ".sdf", 2, whole), "");
    int tries = 0;
    EXPECT_EQ(files::first_free_name("abcde", ".sdf", [&](const std::string&) { ++tries; return NameAttempt::Taken; }, whole),
              "");
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(files::numbered_name("abcde", ".sdf", 2, files::kPictureNaming), "abcde-2.sdf");
    EXPECT_EQ(files::numbered_name("katzchen", ".sdf", 2, files::kPictureNaming), "katzch-2.sdf");
    // No '-' left before the number where the cut falls on one.
    EXPECT_EQ(files::numbered_name("abcd-fgh", ".sdf", 10, files::kPictureNaming), "abcd-10.sdf");
    EXPECT_EQ(files::numbered_name("abc-efgh", ".sdf", 100, files::kPictureNaming), "abc-100.sdf");
    EXPECT_EQ(files::numbered_name("abc-efgh", ".sdf", 10, files::kPictureNaming), "abc-e-10.sdf");
}

struct StemCase {
    const char* wanted;
    const char* stem;
};

class PlainStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(PlainStem, GivesTheChoosersCharacters) {
    EXPECT_EQ(files::plain_stem(GetParam().wanted), GetParam().stem) << GetParam().wanted;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlainStem,
    ::testing::Values(StemCase{"cat.sdf", "cat"}, StemCase{"CAT.SDF", "cat"},
                      StemCase{"K\xC3\xA4tzchen gro\xC3\x9F.SDF", "katzchen-gross"},
                      StemCase{"\xC3\x86sop \xC5\x92uvre", "aesop-oeuvre"},
                      StemCase{"\xC5\x81\xC3\xB3" "d\xC5\xBA", "lodz"},        // Łódź
                      StemCase{"e\xCC\x81te\xCC\x81.sdf", "ete"},            // accents as marks of their own
                      StemCase{"\xE1\xBA\xA1 \xEF\xBC\xA1\xEF\xBC\x91", "a-a1"},  // Vietnamese, full width
                      StemCase{"\xEF\xAC\x81sh", "fish"},                      // the ligature fi
                      StemCase{"my  cat!!(2)", "my-cat-2"}, StemCase{"a--b__c", "a-b__c"},
                      StemCase{"--_hello-", "hello"}, StemCase{"_a_", "a_"},
                      StemCase{"\xCE\xBA\xCE\xB1\xCF\x84.sdf", "picture"},  // Greek: nothing left
                      StemCase{"", "picture"}, StemCase{".sdf", "picture"},
                      StemCase{"bad\xFF\xC3utf8", "bad-utf8"},                 // bytes that are no UTF-8
                      StemCase{"cut\xE2\x82", "cut"},                         // a sequence cut short
                      StemCase{"notes.txt", "notes-txt"}),
    [](const ::testing::TestParamInfo<StemCase>& info) { return "Case" + std::to_string(info.index); });

TEST(FreePictureName, FitsTheChooserAndGivesWayToTakenNames) {
    std::set<std::string> taken;
    const auto free = [&](const std::string& wanted) {
        return files::free_picture_name(wanted, [&](const std::string& name) { return taken.count(name) > 0; });
    };
    EXPECT_EQ(free("K\xC3\xA4tzchen mit Wolle.sdf"), "katzchen.sdf");
    taken = {"katzchen.sdf"};
    EXPECT_EQ(free("K\xC3\xA4tzchen mit Wolle.sdf"), "katzch-2.sdf");
    taken = {"cat.sdf", "cat-2.sdf"};
    EXPECT_EQ(free("Cat.SDF"), "cat-3.sdf");
    // A cut that ends on '-' loses it.
    EXPECT_EQ(free("abcdefg-hij.sdf"), "abcdefg.sdf");
    // No name for a file that is no picture, nor when every name is taken.
    EXPECT_EQ(free("cat.png"), "");
    EXPECT_EQ(free("cat"), "");
    for (int n = 1; n <= 9999; ++n) taken.insert(files::numbered_name("a", ".sdf", n, files::kPictureNaming));
    EXPECT_EQ(free("a.sdf"), "");
    EXPECT_EQ(free("b.sdf"), "b.sdf");
}

}  // namespace
