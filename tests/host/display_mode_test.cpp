#include "host/display_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scripted driver: a mode list, and answers for each change attempt in turn.
struct FakeDriver : DisplayDriver {
    std::vector<DisplayModeRecord> modes;
    std::vector<int32_t> answers;
    std::vector<std::string> calls;  // what the switch asked for, in order
    DisplayModeRecord lastEnumerated;

    bool enumerate(int32_t index, DisplayModeRecord& mode) override {
        if (index < 0 || size_t(index) >= modes.size()) return false;
        mode = lastEnumerated = modes[size_t(index)];
        calls.push_back("enumerate " + std::to_string(index));
        return true;
    }
    int32_t apply(bool keepFields, uint32_t fields) override {
        calls.push_back(keepFields ? std::string("apply driver fields") : "apply " + std::to_string(fields));
        if (answers.empty()) return display_change::failed;
        int32_t answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void restoreRegistryMode() override { calls.push_back("restore"); }
};
FakeDriver fake;

const std::vector<DisplayModeRecord> modes = {{640, 480, 8, 60}, {800, 600, 16, 60}, {800, 600, 32, 75}};
constexpr int32_t ok = display_change::successful;

DisplaySwitchResult run(const DisplayModeRecord& request, std::vector<int32_t> answers) {
    fake = FakeDriver();
    fake.modes = modes;
    fake.answers = std::move(answers);
    return switchDisplayMode(fake, request);
}

std::string report(const DisplaySwitchResult& result) { return result.report.empty() ? "" : result.report.text(); }

TEST(DisplayMode, ZeroRequestRestoresTheRegistryModeWithoutEnumerating) {
    for (DisplayModeRecord request :
         {DisplayModeRecord{0, 0, 0, 0}, DisplayModeRecord{800, 0, 32, 60}, DisplayModeRecord{800, 600, 0, 60}}) {
        DisplaySwitchResult result = run(request, {});
        EXPECT_TRUE(result.switched);
        EXPECT_EQ(fake.calls, std::vector<std::string>{"restore"});
    }
}

TEST(DisplayMode, ADriverAcceptingTheFirstAttemptKeepsItsOwnFields) {
    DisplaySwitchResult result = run({800, 600, 32, 75}, {ok});
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"enumerate 0", "enumerate 1", "enumerate 2", "apply driver fields"}));
}

TEST(DisplayMode, ADriverChangingOneThingAtATimeGetsDepthThenSize) {
    DisplaySwitchResult result = run({800, 600, 16, 60}, {display_change::failed, display_change::failed, ok, ok});
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"enumerate 0", "enumerate 1", "apply driver fields", "enumerate 1",
                                                    "apply 1835008", "apply 262144", "apply 1572864"}));
    EXPECT_TRUE(result.report.empty());
}

TEST(DisplayMode, RefusalsAreReportedWithTheRecordsValues) {
    struct Case {
        std::vector<int32_t> answers;
        const char* text;
        bool restored;
    };
    const Case cases[] = {
        {{-1, -1, display_change::badMode}, "The video mode 800x600x16 60Hz is not supported\n", false},
        {{-1, -1, display_change::restart},
         "You must change your video mode to 800x600x16 60Hz and then restart\n",
         false},
        {{-1, -1, display_change::failed}, "Hardware failed to change to 800x600x16 60Hz\n", false},
        {{-1, -1, -5}, "Failed to change to 800x600x16 60Hz - unknown reason\n", false},
        {{-1, -1, ok, display_change::badMode}, "The video mode 800x600x16 60Hz is not supported\n", true},
    };
    for (const Case& c : cases) {
        DisplaySwitchResult result = run({800, 600, 16, 60}, c.answers);
        EXPECT_FALSE(result.switched) << c.text;
        EXPECT_EQ(report(result), c.text);
        EXPECT_EQ(fake.calls.back() == "restore", c.restored) << c.text;
    }
}

TEST(DisplayMode, ARequestTheDriverDoesNotListChangesNothing) {
    DisplaySwitchResult result = run({1024, 768, 32, 60}, {ok, ok, ok, ok});
    EXPECT_FALSE(result.switched);
    EXPECT_EQ(report(result), "The video mode 1024x768x32 60Hz is not supported\n");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"enumerate 0", "enumerate 1", "enumerate 2"}));

    fake = FakeDriver();  // a driver that lists nothing at all
    DisplaySwitchResult none = switchDisplayMode(fake, {800, 600, 32, 60});
    EXPECT_FALSE(none.switched);
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
