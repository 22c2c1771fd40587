#include "patterns/pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;  // x, y from the top left, sorted

Cells cellsOf(const Pattern& pattern) {
    Cells cells;
    for (const PatternCell& cell : pattern) cells.emplace_back(cell.x, cell.y);
    std::sort(cells.begin(), cells.end());
    return cells;
}

PatternRead read(PatternFormat format, const std::string& text, Pattern& pattern) {
    return readPattern(format, text.data(), text.size(), pattern);
}

const Cells glider = {{0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}};

TEST(PatternReading, ReadsAGliderInEachFormat) {
    struct Case {
        PatternFormat format;
        std::string text;
        const char* name;
    };
    const Case cases[] = {
        {PatternFormat::rle, "#N Glider\n#C the smallest spaceship\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
         "Glider"},
        // Runs over lines, blanks and CR LF line ends, a rule with its grid, text after the end.
        {PatternFormat::rle, "#N  Glider \r\nx=3,y=3,rule=b3/s23:T20,20\r\n b\r\no$2b\no$3o\n!\nnot read\n", "Glider"},
        {PatternFormat::rle, "x = 3, y = 3, rule = 23/3\n.A$2.A$3A!", ""},
        {PatternFormat::life106, "#Life 1.06\n#D comment\n#N Glider\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", "Glider"},
        {PatternFormat::life106, "#Life 1.06\r\n100 99\r\n101 100\r\n99 101\r\n100 101\r\n101 101", ""},
        {PatternFormat::plaintext, "!Name: Glider\n!\n.O.\n..O\nOOO\n", "Glider"},
        {PatternFormat::plaintext, ".O\r\n..O\r\nOOO   \r\n\r\n", ""},  // short rows and blank lines at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Pattern pattern;
        const PatternRead result = read(c.format, c.text, pattern);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(cellsOf(pattern), glider);
        EXPECT_EQ(pattern.width, 3);
        EXPECT_EQ(pattern.height, 3);
        EXPECT_STREQ(pattern.name, c.name);
        EXPECT_EQ(pattern.namesRule, c.format == PatternFormat::rle);
        EXPECT_EQ(pattern.rule, conwayRule);
    }
}

TEST(PatternReading, KeepsTheBoxAndRuleThatAnRleHeaderGives) {
    Pattern pattern;
    ASSERT_TRUE(read(PatternFormat::rle, "x = 10, y = 4, rule = B36/S23\n2$9bo!", pattern).ok);
    EXPECT_EQ(cellsOf(pattern), (Cells{{9, 2}}));
    EXPECT_EQ(pattern.width, 10);
    EXPECT_EQ(pattern.height, 4);
    EXPECT_EQ(ruleText(pattern.rule).text, std::string("B36/S23"));
    ASSERT_TRUE(read(PatternFormat::rle, "x = 2, y = 1\n2o!", pattern).ok);
    EXPECT_FALSE(pattern.namesRule);
}

TEST(PatternReading, RefusesBrokenFilesWithAReason) {
    struct Case {
        PatternFormat format;
        std::string text;
        const char* reason;
    };
    const char junkBytes[] = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0, 0, 0, 3, 0, '>', 0, 1, 0, 0, 0, 0x10, 0x10, '@', 0};
    const std::string junk(junkBytes, sizeof junkBytes);  // the start of a program
    const Case cases[] = {
        // RLE
        {PatternFormat::rle, "", "no header"},
        {PatternFormat::rle, "#N only comments\n#C\n", "no header"},
        {PatternFormat::rle, "bo$2bo$3o!", "Line 1: Expected a header"},
        {PatternFormat::rle, "x = 3, y = 3\nbo$2bo$3", "cut short"},  // truncated
        {PatternFormat::rle, "x = 3, y = 3\nbo$2bo$3o", "cut short"},
        {PatternFormat::rle, "x = 3\nbo!", "both x and y"},
        {PatternFormat::rle, "x = 3, y = 3\n4o!", "Line 2: Cells lie outside the 3 x 3"},  // counts past the grid
        {PatternFormat::rle, "x = 3, y = 3\n3o$3o$3o$3o!", "outside the 3 x 3"},
        {PatternFormat::rle, "x = 3, y = 3\n99999999999999999999o!", "outside"},
        {PatternFormat::rle, "x = -3, y = 3\no!", "x = -3; a pattern is 1 to 1024"},  // negative size
        {PatternFormat::rle, "x = 3, y = 0\no!", "y = 0"},
        {PatternFormat::rle, "x = 99999999999999999999, y = 3\no!", "1 to 1024"},  // huge size
        {PatternFormat::rle, "x = 2000, y = 3\no!", "1 to 1024"},
        {PatternFormat::rle, "x = three, y = 3\no!", "x is not a whole number"},
        {PatternFormat::rle, "x = 3, y = 3, rule = B0/S23\no!", "B0 is refused"},  // wrong rule
        {PatternFormat::rle, "x = 3, y = 3, rule = LifeHistory\no!", "rule cannot be used"},
        {PatternFormat::rle, "x = 3, y = 3, rule = B3/S23/G4\no!", "rule cannot be used"},
        {PatternFormat::rle, "x = 3, y = 3\nbzo!", "'z' is not a cell"},
        {PatternFormat::rle, "x = 3, y = 3\n3b!", "no living cells"},
        {PatternFormat::rle, "x = 24, y = 1\n" + junk, "is not a cell"},  // binary junk
        // Life 1.06
        {PatternFormat::life106, "0 0\n1 1\n", "starts with the line #Life 1.06"},
        {PatternFormat::life106, "", "starts with the line #Life 1.06"},
        {PatternFormat::life106, "#Life 1.05\n#P 0 0\n.*.\n", "Life 1.05"},
        {PatternFormat::life106, "#Life 1.06\n0 0\n1\n", "Line 3: Expected a cell's x and y"},
        {PatternFormat::life106, "#Life 1.06\n0 0 0\n", "Line 2"},
        {PatternFormat::life106, "#Life 1.06\n0 0\n1x 1\n", "Line 3"},
        {PatternFormat::life106, "#Life 1.06\n0 0\n1024 0\n", "more than 1024 cells"},
        {PatternFormat::life106, "#Life 1.06\n0 -99999999999999\n5 5\n", "more than 1024 cells"},
        {PatternFormat::life106, "#Life 1.06\n", "no living cells"},
        {PatternFormat::life106, "#Life 1.06\n" + junk, "Line 2"},
        // plaintext
        {PatternFormat::plaintext, "!Name: nothing\n...\n", "no living cells"},
        {PatternFormat::plaintext, ".O.\n.X.\n", "Line 2: 'X' is not a cell"},
        {PatternFormat::plaintext, std::string(1025, 'O'), "longer than 1024"},
        {PatternFormat::plaintext, junk, "Line 1: byte 0x7F is not a cell"},
        // no format
        {PatternFormat::unknown, "x = 1, y = 1\no!", "not a pattern file that can be read"},
    };
    for (const Case& c : cases) {
        Pattern pattern;
        const PatternRead result = read(c.format, c.text, pattern);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_NE(std::string(result.message).find(c.reason), std::string::npos) << c.text << "\n" << result.message;
        EXPECT_EQ(pattern.cellCount(), 0) << c.text;
    }
}

TEST(PatternReading, ManyRowsOfPlaintextStopAtTheLimit) {
    std::string rows;
    for (int row = 0; row < 1025; ++row) rows += "O\n";
    Pattern pattern;
    const PatternRead result = read(PatternFormat::plaintext, rows, pattern);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(std::string(result.message).find("more than 1024 rows"), std::string::npos) << result.message;
}

TEST(PatternReading, LargeFilesAreRefusedOrReadToTheEnd) {
    Pattern pattern;
    // 10 MB is refused before any of it is read.
    const std::string tenMegabytes(10u << 20, 'o');
    PatternRead result = read(PatternFormat::rle, tenMegabytes, pattern);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(std::string(result.message).find("larger than 4 MB"), std::string::npos) << result.message;

    // Just under the limit, each format is read to the end.
    const size_t nearLimit = maxPatternFileBytes - 64;
    std::string rle = "x = 1024, y = 1024\n";
    while (rle.size() < nearLimit) rle += "2bo$";  // more rows than the header allows
    EXPECT_NE(std::string(read(PatternFormat::rle, rle, pattern).message).find("outside"), std::string::npos);
    std::string comments = "x = 4, y = 1\n";
    while (comments.size() < nearLimit) comments += "#C a comment between the runs\n";
    EXPECT_TRUE(read(PatternFormat::rle, comments + "o!", pattern).ok);
    std::string life106 = "#Life 1.06\n";
    while (life106.size() < nearLimit) life106 += "5 7\n";  // the same cell again and again
    result = read(PatternFormat::life106, life106, pattern);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(pattern.width, 1);
    std::string plaintext = "O\n";
    while (plaintext.size() < nearLimit) plaintext += "\n";
    EXPECT_TRUE(read(PatternFormat::plaintext, plaintext, pattern).ok);
}

TEST(PatternReading, TheFormatFollowsTheNameElseTheText) {
    const std::pair<const char*, PatternFormat> names[] = {
        {"glider.rle", PatternFormat::rle},
        {"GLIDER.RLE", PatternFormat::rle},
        {"dir.rle/glider.lif", PatternFormat::life106},
        {"glider.life", PatternFormat::life106},
        {"glider.cells", PatternFormat::plaintext},
        {"glider.txt", PatternFormat::unknown},
        {"rle", PatternFormat::unknown},
        {"", PatternFormat::unknown},
    };
    for (const auto& [name, format] : names) EXPECT_EQ(patternFormatForName(name), format) << name;
    EXPECT_EQ(patternFormatForName(nullptr), PatternFormat::unknown);

    const std::pair<const char*, PatternFormat> texts[] = {
        {"#N Glider\nx = 3, y = 3\nbo$2bo$3o!", PatternFormat::rle},
        {"\n#Life 1.06\n0 0\n", PatternFormat::life106},
        {"!Name: Glider\n.O.\n", PatternFormat::plaintext},
        {".O.\n..O\nOOO\n", PatternFormat::plaintext},
        {"\x89PNG\r\n", PatternFormat::unknown},
        {"", PatternFormat::unknown},
    };
    for (const auto& [text, format] : texts)
        EXPECT_EQ(patternFormatFor("pattern", text, std::string(text).size()), format) << text;
    EXPECT_EQ(patternFormatFor("glider.cells", "x = 3, y = 3\n", 13), PatternFormat::plaintext);  // the name first
}

TEST(PatternReading, APatternMovesWithItsCells) {
    Pattern first;
    ASSERT_TRUE(read(PatternFormat::rle, "#N Glider\nx = 3, y = 3\nbo$2bo$3o!", first).ok);
    Pattern second = std::move(first);
    EXPECT_EQ(cellsOf(second), glider);
    EXPECT_STREQ(second.name, "Glider");
    EXPECT_EQ(first.cellCount(), 0);
    first = std::move(second);
    EXPECT_EQ(cellsOf(first), glider);
}

}  // namespace
