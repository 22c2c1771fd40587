#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string bytes(const ByteString& s) { return s.empty() ? std::string() : std::string(s.text(), s.length()); }

TEST(ScrambledText, DecodesGroupsOfFiveIntoFourBytesLeastSignificantFirst) {
    struct Case {
        const char* encoded;
        std::string decoded;
    };
    const Case cases[] = {
        {"IEZHlLr*d0", "Vivarell"},
        {"**-SC", std::string("ab\0\0", 4)},  // zero bytes are kept
        {"*****", std::string(4, '\0')},
        {"\xAA****", "\x80\xA7\xBD\x71"},  // a negative character wraps around
        {"IEZHlLr", "Viva"},               // an incomplete group is left out
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bytes(decodeScrambled(ByteString(c.encoded))), c.decoded) << c.encoded;
}

TEST(ScrambledText, TextDecodesOnFirstUseAndReadsUpToTheFirstNul) {
    ScrambledText text("**-SC");
    EXPECT_TRUE(text.decoded.empty());
    EXPECT_STREQ(text.text(), "ab");
    EXPECT_EQ(text.decoded.length(), 4u);
    const char* first = text.text();
    EXPECT_EQ(text.text(), first);  // decoded once, then kept by this object
}

TEST(ScrambledText, EveryConstantFitsTheBoundOfItsLengthAndItsRole) {
    for (const scrambled::Constant& constant : scrambled::allConstants) {
        size_t encodedLength = std::strlen(constant.encoded);
        EXPECT_EQ(encodedLength % 5, 0u) << constant.name;
        ScrambledText text(constant.encoded);
        const char* decoded = text.text();
        size_t length = decoded == nullptr ? 0 : std::strlen(decoded);
        EXPECT_EQ(text.decoded.length(), encodedLength / 5 * 4) << constant.name;
        EXPECT_LE(length, encodedLength / 5 * 4) << constant.name;
        EXPECT_LE(length, constant.maxDecoded) << constant.name;
        EXPECT_GT(length, 0u) << constant.name << " decodes to nothing";
    }
}

}  // namespace
