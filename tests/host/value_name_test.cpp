/*
 * Checks how a group and an index become one text name.
 */
#include "config/value_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ValueName, FormatsGroupAndIndexZeroPadded) {
    struct Case {
        int32_t group, index;
        const char* expected;
    };
    // The sign takes one of the three places: -1 gives -01.
    const Case cases[] = {
        {0, 17, "000_017"}, {0, 0, "000_000"},     {0, 108, "000_108"},
        {12, 5, "012_005"}, {0, 1000, "000_1000"}, {0, -1, "000_-01"},
    };
    for (const Case& c : cases) EXPECT_STREQ(valueName(c.group, c.index).text, c.expected);
}

TEST(ValueName, ExtremeNumbersStayInsideTheBuffer) {
    // The longest case: 11 + 1 + 11 characters, plus the terminator.
    std::string name = valueName(INT32_MIN, INT32_MIN).text;
    EXPECT_EQ(name, "-2147483648_-2147483648");
}

}  // namespace
