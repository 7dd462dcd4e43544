// Names for the cases of parameterised tests, made from their descriptions:
// "a click on the third name" becomes "AClickOnTheThirdName".
//
//   INSTANTIATE_TEST_SUITE_P(Table, ClickTest, ::testing::ValuesIn(cases()), support::named_by_what);
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace support {

// Every run of letters and digits, its first letter made upper case; all
// else dropped.
std::string case_name(const std::string& what);

// For INSTANTIATE_TEST_SUITE_P: the case's name from its `what` field.
struct NamedByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return case_name(info.param.what);
    }
};
inline constexpr NamedByWhat named_by_what{};

}  // namespace support
