#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "config/display_mode_lists.h"

namespace {

std::vector<std::string> entriesOf(const ChoiceList& list) {
    std::vector<std::string> entries;
    for (int32_t i = 0; i < list.count(); ++i) entries.push_back(list.entry(i));
    return entries;
}

bool beginsWithIgnoringCase(const std::string& text, const std::string& start) {
    if (start.size() > text.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    return true;
}

// Numbers whose digits begin other numbers of the set: 6/60/600/6000, 1/10/100/1024 ...
const int32_t numbers[] = {0,   1,   6,   8,   10,  15,  16,  24,  32,   48,   60,   64,   72,   75, 85,
                           100, 120, 144, 600, 640, 720, 768, 800, 1024, 1080, 1200, 6000, 7680, -1, -10};

TEST(DisplayModeTexts, NoEntryIsTheBeginningOfAnotherAndEachReadsBack) {
    std::vector<std::string> resolutions, depths, refreshRates;
    for (int32_t first : numbers) {
        depths.push_back(depthText(first).text());
        refreshRates.push_back(refreshText(first).text());
        for (int32_t second : numbers) resolutions.push_back(resolutionText(first, second).text());
    }
    for (const auto* list : {&resolutions, &depths, &refreshRates})
        for (const std::string& a : *list)
            for (const std::string& b : *list)
                if (a != b) EXPECT_FALSE(beginsWithIgnoringCase(b, a)) << "\"" << a << "\" begins \"" << b << "\"";

    for (int32_t first : numbers) {
        int32_t number = 12345;
        EXPECT_EQ(parseModeNumber(depthText(first).text(), number), 1);
        EXPECT_EQ(number, first);
        number = 12345;
        EXPECT_EQ(parseModeNumber(refreshText(first).text(), number), 1);
        EXPECT_EQ(number, first);
        for (int32_t second : numbers) {
            int32_t width = 0, height = 0;
            EXPECT_EQ(parseResolution(resolutionText(first, second).text(), width, height), 2);
            EXPECT_EQ(width, first);
            EXPECT_EQ(height, second);
        }
    }
    EXPECT_STREQ(resolutionText(1024, 768).text(), "1024 x 768 pixels");
    EXPECT_STREQ(depthText(32).text(), "32 bits");
    EXPECT_STREQ(refreshText(60).text(), "60 Hz");
}

TEST(DisplayModeTexts, AParseThatFailsLeavesWhatItDidNotRead) {
    int32_t width = 800, height = 600, number = 75;
    EXPECT_EQ(parseResolution("pixels", width, height), 0);
    EXPECT_EQ(parseResolution("", width, height), 0);
    EXPECT_EQ(parseModeNumber("Hz", number), 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(number, 75);
    EXPECT_EQ(parseResolution("1280 x", width, height), 1);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 600);
}

TEST(ChoiceList, AddsEachTextOnceAndSelectsTheExistingEntry) {
    ChoiceList list;
    list.add(ByteString("60 Hz"), false);
    list.add(ByteString("600 Hz"), false);
    list.add(ByteString("60 HZ"), true);  // the same entry, in other case
    list.add(ByteString("75 Hz"), false);
    EXPECT_EQ(entriesOf(list), (std::vector<std::string>{"60 Hz", "600 Hz", "75 Hz"}));
    EXPECT_EQ(list.selection, 0);
    list.add(ByteString("75 Hz"), true);
    EXPECT_EQ(list.selection, 2);
    list.add(ByteString("85 Hz"), false);  // not selecting leaves the selection
    EXPECT_EQ(list.selection, 2);
    list.selectLast();
    EXPECT_EQ(list.selection, 3);
    ChoiceList empty;
    empty.selectLast();
    EXPECT_EQ(empty.selection, -1);
}

// A made-up driver: modes too small or too shallow, one resolution at several
// depths and rates, resolutions out of order.
const std::vector<DisplayModeRecord> driver = {
    {640, 480, 8, 60},  {800, 600, 16, 60}, {800, 600, 16, 75},    {800, 600, 32, 60},  {1024, 768, 15, 60},
    {600, 400, 32, 60}, {640, 480, 32, 60}, {1280, 1024, 32, 600}, {1024, 768, 32, 85}, {800, 600, 32, 600},
    {639, 480, 32, 60}, {640, 479, 32, 60}, {800, 600, 24, 75},
};

// The driver that the lists read.
std::vector<DisplayModeRecord> listedModes;

bool enumerateListed(int32_t index, DisplayModeRecord& mode) {
    if (index < 0 || size_t(index) >= listedModes.size()) return false;
    mode = listedModes[size_t(index)];
    return true;
}

TEST(DisplayModeLists, ResolutionsAreFilteredListedOnceInTheDriversOrderAndTheStoredOneSelected) {
    const std::vector<std::string> expected = {"800 x 600 pixels", "640 x 480 pixels", "1280 x 1024 pixels",
                                               "1024 x 768 pixels"};
    const struct {
        int32_t width, height, selection;
    } cases[] = {
        {800, 600, 0},   {640, 480, 1}, {1024, 768, 3}, {600, 400, 0},  // filtered out: the first entry is selected
        {1600, 1200, 0},                                                // unknown to the driver
    };
    listedModes = driver;
    for (const auto& c : cases) {
        ChoiceList list = resolutionChoices(enumerateListed, c.width, c.height);
        EXPECT_EQ(entriesOf(list), expected);
        EXPECT_EQ(list.selection, c.selection) << c.width << " x " << c.height;
    }
    listedModes = {};
    EXPECT_EQ(resolutionChoices(enumerateListed, 800, 600).selection, -1);
    listedModes = {{640, 480, 8, 60}};
    EXPECT_EQ(resolutionChoices(enumerateListed, 640, 480).count(), 0);
}

TEST(DisplayModeLists, DetailsListTheResolutionsDepthsAndRatesWithTheLastDepthSelected) {
    listedModes = driver;
    ModeDetailChoices lists = modeDetailChoices(enumerateListed, 800, 600, 16, 75);
    EXPECT_EQ(entriesOf(lists.depths), (std::vector<std::string>{"16 bits", "32 bits", "24 bits"}));
    EXPECT_EQ(lists.depths.selection, 2);
    EXPECT_EQ(entriesOf(lists.refreshRates), (std::vector<std::string>{"60 Hz", "75 Hz", "600 Hz"}));
    EXPECT_EQ(lists.refreshRates.selection, 1);

    lists = modeDetailChoices(enumerateListed, 800, 600, 32, 600);
    EXPECT_EQ(lists.refreshRates.selection, 2);  // not hidden behind "60 Hz"

    lists = modeDetailChoices(enumerateListed, 1024, 768, 15, 60);  // the 15-bit mode is not offered
    EXPECT_EQ(entriesOf(lists.depths), (std::vector<std::string>{"32 bits"}));
    EXPECT_EQ(lists.depths.selection, 0);
    EXPECT_EQ(entriesOf(lists.refreshRates), (std::vector<std::string>{"85 Hz"}));
    EXPECT_EQ(lists.refreshRates.selection, -1);  // the stored rate is missing

    lists = modeDetailChoices(enumerateListed, 1600, 1200, 32, 60);
    EXPECT_EQ(lists.depths.count(), 0);
    EXPECT_EQ(lists.depths.selection, -1);
    EXPECT_EQ(lists.refreshRates.count(), 0);
}

TEST(DisplayModeLists, TheStoredModeFollowsTheDesktopWhileTheOptionIsOffOrNoResolutionIsStored) {
    const struct {
        int32_t useDisplayMode, width, height;
        bool follows;
    } cases[] = {
        {0, 800, 600, true}, {1, 800, 600, false}, {1, 0, 600, true},
        {1, 800, 0, true},   {2, 800, 600, false},  // a damaged flag neither switches nor follows
    };
    for (const auto& c : cases)
        EXPECT_EQ(followsDesktopMode(c.useDisplayMode, c.width, c.height), c.follows)
            << c.useDisplayMode << " " << c.width << " x " << c.height;
}

}  // namespace
