#include "common/byte_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string contents(const ByteString& s) { return s.empty() ? std::string() : std::string(s.text(), s.length()); }

TEST(ByteString, NullAndEmptyTextsGiveTheEmptyStringWithoutBuffer) {
    for (const char* source : {static_cast<const char*>(nullptr), ""}) {
        ByteString s(source);
        EXPECT_EQ(s.length(), 0u);
        EXPECT_EQ(s.text(), nullptr);
    }
}

TEST(ByteString, CopiesAreDeepAndTerminated) {
    ByteString original("glider");
    ByteString copy(original);
    ASSERT_NE(copy.text(), original.text());
    original.data()[0] = 'G';
    EXPECT_STREQ(copy.text(), "glider");
    EXPECT_EQ(copy.text()[copy.length()], '\0');
}

TEST(ByteString, AssignHandlesSelfEmptyAndSameLength) {
    ByteString s("block");
    const char* buffer = s.text();
    s.assign(s);
    EXPECT_EQ(s.text(), buffer);
    EXPECT_STREQ(s.text(), "block");

    s.assign(ByteString("cross"));  // same length: the buffer is reused
    EXPECT_EQ(s.text(), buffer);
    EXPECT_STREQ(s.text(), "cross");

    s.assign(ByteString("beehive"));
    EXPECT_STREQ(s.text(), "beehive");
    EXPECT_EQ(s.length(), 7u);

    s.assign(ByteString());
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.text(), nullptr);
}

TEST(ByteString, AppendKeepsZeroBytesAndIgnoresEmptyTexts) {
    ByteString s;
    s.appendChar('a');
    s.appendChar('\0');
    s.appendChar('b');
    EXPECT_EQ(s.length(), 3u);
    EXPECT_EQ(contents(s), std::string("a\0b", 3));
    EXPECT_EQ(s.text()[3], '\0');

    s.appendText(nullptr);
    s.appendText("");
    EXPECT_EQ(s.length(), 3u);
    s.appendText("cd");
    EXPECT_EQ(contents(s), std::string("a\0bcd", 5));
}

TEST(ByteString, AppendsItsOwnText) {
    ByteString s("glider");
    s.appendText(s.text());
    EXPECT_EQ(contents(s), "gliderglider");
    s.appendText(s.text() + 6);
    EXPECT_EQ(contents(s), "glidergliderglider");
}

TEST(ByteString, EraseClipsAtTheEndAndClearsWithTheIdiom) {
    struct Case {
        const char* text;
        uint32_t position, count;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdef", 1, 2, "adef"},   {"abcdef", 4, 100, "abcd"}, {"abcdef", 6, 1, "abcdef"},
        {"abcdef", 9, 1, "abcdef"}, {"abcdef", 2, 0, "abcdef"}, {"abcdef", 0, 6, ""},
    };
    for (const Case& c : cases) {
        ByteString s(c.text);
        s.erase(c.position, c.count);
        EXPECT_EQ(contents(s), c.expected) << c.text << " erase " << c.position << "," << c.count;
        if (s.empty())
            EXPECT_EQ(s.text(), nullptr);
        else
            EXPECT_EQ(s.text()[s.length()], '\0');
    }
    ByteString s("abcdef");
    s.erase(0, 0x7FFFFFFF);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.text(), nullptr);
}

TEST(ByteString, FindLastHonoursTheLimit) {
    struct Case {
        const char* text;
        const char* pattern;
        uint32_t limit;
        int32_t expected;
    };
    const Case cases[] = {
        {"a\\b\\c", "\\", 100, 3},  // last occurrence
        {"a\\b\\c", "\\", 3, 1},    // must end by the limit
        {"a\\b\\c", "\\", 4, 3},   {"abcabc", "abc", 6, 3}, {"abcabc", "abc", 5, 0}, {"abcabc", "abc", 2, -1},
        {"abc", "abc", 3, 0},      {"abc", "abcd", 10, -1}, {"abc", "x", 3, -1},     {"abc", "", 3, -1},
        {"", "a", 3, -1},          {"\\abc", "\\", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteString(c.text).findLast(ByteString(c.pattern), c.limit), c.expected)
            << c.text << " / " << c.pattern << " limit " << c.limit;
}

TEST(ByteString, ResizeGrowsShrinksAndEmpties) {
    ByteString s("life");
    ASSERT_TRUE(s.resize(7));
    EXPECT_EQ(s.length(), 7u);
    EXPECT_EQ(contents(s), std::string("life\0\0\0", 7));
    EXPECT_EQ(s.text()[7], '\0');

    ASSERT_TRUE(s.resize(2));
    EXPECT_EQ(contents(s), "li");
    EXPECT_EQ(s.text()[2], '\0');

    const char* buffer = s.text();
    ASSERT_TRUE(s.resize(2));
    EXPECT_EQ(s.text(), buffer);

    ASSERT_TRUE(s.resize(0));
    EXPECT_EQ(s.text(), nullptr);

    ASSERT_TRUE(s.resize(3));
    EXPECT_EQ(contents(s), std::string(3, '\0'));
}

TEST(ByteString, ResizeThatCannotHoldATerminatorLeavesTheStringUnchanged) {
    ByteString s("keep");
    EXPECT_FALSE(s.resize(0xFFFFFFFFu));
    EXPECT_STREQ(s.text(), "keep");
    EXPECT_EQ(s.length(), 4u);
}

}  // namespace
