// Feeds arbitrary bytes to the pattern readers of every format and to the rule
// parser. Out-of-bounds access and leaks are AddressSanitizer's to find; this
// checks that what reads is whole: a pattern's cells lie in its box, within the
// limits, with a rule that is not B0, and placing and running it on a small
// colony keeps the neighbour counts true; a rule reads back from its text.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "life/life_grid.h"
#include "life/life_rule.h"
#include "life/pattern.h"
#include "life/pattern_sequence.h"

namespace {

LifeGrid colony;
int draws = 0;
int nextDraw() { return draws++ & 0x7FFF; }

void check(bool condition) {
    if (!condition) std::abort();
}

void checkCounts() {
    for (int32_t y = 0; y < colony.rows; ++y)
        for (int32_t x = 0; x < colony.columns; ++x) {
            int32_t live = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        live += colony.ages[(y + dy + colony.rows) % colony.rows * colony.columns +
                                            (x + dx + colony.columns) % colony.columns] > 0;
            check(colony.neighbourCounts[y * colony.columns + x] == live);
        }
}

void readAndRun(PatternFormat format, const char* text, size_t size) {
    Pattern pattern;
    const PatternRead read = readPattern(format, text, size, pattern);
    if (!read.ok) {
        check(pattern.cellCount() == 0 && read.message[0] != '\0');
        return;
    }
    check(pattern.cellCount() > 0 && std::strlen(pattern.name) < sizeof pattern.name);
    check(pattern.width >= 1 && pattern.width <= maxPatternSide && pattern.height >= 1 &&
          pattern.height <= maxPatternSide);
    for (const PatternCell& cell : pattern)
        check(cell.x >= 0 && cell.x < pattern.width && cell.y >= 0 && cell.y < pattern.height);
    check(!pattern.namesRule || (pattern.rule.birth & 1u) == 0);

    colony.clearColony();
    colony.rule = pattern.rule;
    if (!placePattern(colony, pattern, true, nextDraw).ok) {
        check(pattern.width > colony.columns || pattern.height > colony.rows);
        return;
    }
    checkCounts();
    colony.stepGeneration(nextDraw);
    colony.stepGeneration(nextDraw);
    checkCounts();
}

void parseAndReadBack(const char* text, size_t size) {
    const RuleParse parse = parseRule(text, size);
    if (!parse.ok) {
        check(parse.message[0] != '\0');
        return;
    }
    check((parse.rule.birth & 1u) == 0 && (parse.rule.birth | parse.rule.survival) < 1u << 9);
    check(parseRule(ruleText(parse.rule).text).rule == parse.rule);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    colony.setLayout({48, 32, 4.0f, 2.0f});
    colony.bursting = false;  // then the counts stay true to the cells
    return colony.allocate() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    for (PatternFormat format : {PatternFormat::rle, PatternFormat::life106, PatternFormat::plaintext})
        readAndRun(format, text, size);
    check(patternFormatFor("pattern", text, size) == patternFormatFor(nullptr, text, size));
    parseAndReadBack(text, size < 64 ? size : 64);
    return 0;
}
