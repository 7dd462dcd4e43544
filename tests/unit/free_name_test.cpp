// The one rule for a name that takes no file's place: the plain name, then
// -2, -3 ... up to -999, stopping at the first name used or at a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/free_name.h"

namespace {

using platform::NameAttempt;

TEST(FreeName, TriesThePlainNameThenTheNumberedOnesInOrder) {
    std::vector<std::string> tried;
    const std::string got = platform::first_free_name("cat", ".sdf", [&](const std::string& name) {
        tried.push_back(name);
        return tried.size() < 3 ? NameAttempt::Taken : NameAttempt::Done;
    });
    EXPECT_EQ(got, "cat-3.sdf");
    EXPECT_EQ(tried, (std::vector<std::string>{"cat.sdf", "cat-2.sdf", "cat-3.sdf"}));
}

TEST(FreeName, AFailureStopsTheSearch) {
    int tries = 0;
    const std::string got = platform::first_free_name("cat", ".sdf", [&](const std::string&) {
        ++tries;
        return tries == 1 ? NameAttempt::Taken : NameAttempt::Failed;
    });
    EXPECT_EQ(got, "");
    EXPECT_EQ(tries, 2);
}

TEST(FreeName, GivesUpAfterNineHundredAndNinetyNine) {
    std::string last;
    int tries = 0;
    const std::string got = platform::first_free_name("cat", ".sdf", [&](const std::string& name) {
        last = name;
        ++tries;
        return NameAttempt::Taken;
    });
    EXPECT_EQ(got, "");
    EXPECT_EQ(tries, 999);
    EXPECT_EQ(last, "cat-999.sdf");
}

}  // namespace
