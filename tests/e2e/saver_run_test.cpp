// A saver run's traces and resilience: the counters it leaves in the registry,
// the fade-in, the suspension while minimised, and damaged settings.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "saver_process.h"
#include "settings_key.h"

namespace {

constexpr const char* saverClass = "WindowsScreenSaverClass";

// Returns -1 when the value is missing, is not binary or is not exactly four bytes, so the lower
// bounds in the caller fail instead of passing on garbage.
float storedFloat(const char* name) {
    std::string data;
    DWORD type = 0;
    float value = -1;
    if (FreshSettingsKey::getRaw(name, data, type) && type == REG_BINARY && data.size() == 4)
        std::memcpy(&value, data.data(), 4);
    return value;
}

// The key lives as long as the test body, because the tests write their settings through static
// calls that rely on it being in place.
class SaverRunTest : public testing::Test {
protected:
    FreshSettingsKey key_;
};

TEST_F(SaverRunTest, RunsAreCountedAndTimedWithoutTouchingTheSettings) {
    ASSERT_TRUE(runWindowedFor(1000));
    // A fresh key holds nothing but the two counters afterwards.
    EXPECT_EQ(FreshSettingsKey::valueNames(), (std::set<std::string>{"000_080", "000_081"}));
    EXPECT_EQ(FreshSettingsKey::getDword("000_080"), 1u);
    float first = storedFloat("000_081");
    // The run was asked to last 1000 ms; the bounds allow a little less, and much more on a slow
    // machine.
    EXPECT_GE(first, 0.9f);
    EXPECT_LT(first, 10.0f);

    // These two settings are stored between the runs, so the second run must add to both counters
    // and still leave values it did not write in place.
    FreshSettingsKey::setDword("000_001", 1);
    FreshSettingsKey::setString("000_017", "");
    ASSERT_TRUE(runWindowedFor(500));
    EXPECT_EQ(FreshSettingsKey::getDword("000_080"), 2u);
    float total = storedFloat("000_081");
    // Subtracting the first total leaves the second run's 500 ms alone, which shows that the time
    // is accumulated and not overwritten.
    EXPECT_GE(total - first, 0.4f);
    EXPECT_LT(total - first, 10.0f);
    EXPECT_EQ(FreshSettingsKey::valueNames(), (std::set<std::string>{"000_001", "000_017", "000_080", "000_081"}));
    EXPECT_EQ(FreshSettingsKey::getDword("000_001"), 1u);
}

TEST_F(SaverRunTest, FadeInRaisesTheOpacityThenReplacesTheLayeredWindow) {
    FreshSettingsKey::setDword("000_014", 1);
    SaverProcess saver("/w 400x300");
    HWND layered = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(layered, nullptr);
    EXPECT_TRUE(GetWindowLongA(layered, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE early = 0, later = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, nullptr, &early, &flags));
    EXPECT_LT(early, 60);
    // About 2 s into the fade the layered window must still exist with a higher opacity. The later
    // wait brings the total to 5.5 s, past the end of the fade.
    pumpFor(2000);
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, nullptr, &later, &flags));
    EXPECT_GT(later, early);
    EXPECT_EQ(flags & LWA_ALPHA, DWORD(LWA_ALPHA));
    // Taken while the layered window still exists; its handle is no longer valid after the
    // replacement.
    RECT before = {};
    GetWindowRect(layered, &before);

    pumpFor(3500);  // past the 4.23 s of the fade
    // Both windows share one class, so finding a window proves nothing by itself; the different
    // handle and the death of the old one show the replacement.
    HWND replacement = saver.waitForWindow(saverClass, 2000);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, layered);
    EXPECT_FALSE(IsWindow(layered));
    EXPECT_FALSE(GetWindowLongA(replacement, GWL_EXSTYLE) & WS_EX_LAYERED);
    RECT after = {};
    GetWindowRect(replacement, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    char text[64] = {};
    GetWindowTextA(replacement, text, sizeof text);
    EXPECT_STREQ(text, "Vivarell");

    PostMessageA(replacement, WM_KEYUP, VK_ESCAPE, 0);
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(3000, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

// Processor seconds that a minimised "/w" saver uses over three seconds.
double minimisedProcessorSeconds(DWORD supportPowerDown, bool& wasMinimised) {
    FreshSettingsKey::setDword("000_002", supportPowerDown);
    SaverProcess saver("/w 640x480");
    HWND window = saver.waitForWindow(saverClass, 10000);
    // A negative result stands for "no window", as real processor time cannot be below zero; the
    // caller checks for it.
    if (window == nullptr) return -1;
    ShowWindow(window, SW_MINIMIZE);
    // Lets the work of minimising settle before the measurement starts.
    pumpFor(500);
    wasMinimised = IsIconic(window) != 0;
    // Only the difference between two readings counts, which keeps the cost of starting up out of
    // the result.
    double start = saver.processorSeconds();
    pumpFor(3000);
    double used = saver.processorSeconds() - start;
    // The exit is not awaited here; the destructor of the saver object ends the process if it is
    // still running.
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    return used;
}

TEST_F(SaverRunTest, AMinimisedWindowWithPowerDownSupportRestsTheProcessor) {
    bool minimised = false;
    double resting = minimisedProcessorSeconds(1, minimised);
    EXPECT_TRUE(minimised);
    double drawing = minimisedProcessorSeconds(0, minimised);
    EXPECT_TRUE(minimised);
    std::printf("processor time over 3 s while minimised: %.3f s with power-down support, %.3f s without\n", resting,
                drawing);
    // Rejects the -1 of a run without a window, which would otherwise pass both upper bounds. If
    // only the second run failed, drawing / 2 would be -0.5 and the last check would fail.
    ASSERT_GE(resting, 0);
    EXPECT_LT(resting, 0.15);  // under 5 % of the time
    EXPECT_LT(resting, drawing / 2);
}

// Reads a message box of the process, closes it, and returns its caption and text.
bool closeMessageBox(SaverProcess& saver, std::string& caption, std::string& text) {
    HWND box = saver.waitForWindow("#32770", 5000);
    if (box == nullptr) return false;
    char buffer[512] = {};
    GetWindowTextA(box, buffer, sizeof buffer);
    caption = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    text = buffer;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Waits up to 50 x 20 ms, one second, for the box to disappear. Without this, a second call
    // could find the same box again and report its text twice.
    for (int i = 0; i < 50 && IsWindow(box); ++i) pumpFor(20);
    return true;
}

// The five values ask for 800x600, 32 bits, 60 Hz, and the first message must repeat them. The
// test needs a display driver that does not offer this mode. Two boxes come in a fixed order, and
// the second appears only after the first is closed; the exit code is still 0.
TEST_F(SaverRunTest, AModeTheDriverLacksIsReportedAndTheSaverDoesNotStart) {
    FreshSettingsKey::setDword("000_007", 1);
    FreshSettingsKey::setDword("000_008", 800);
    FreshSettingsKey::setDword("000_009", 600);
    FreshSettingsKey::setDword("000_010", 32);
    FreshSettingsKey::setDword("000_011", 60);
    SaverProcess saver("/s");
    std::string caption, text;
    ASSERT_TRUE(closeMessageBox(saver, caption, text));
    EXPECT_EQ(caption, "Resolution Switching Error");
    EXPECT_EQ(text, "The video mode 800x600x32 60Hz is not supported\n");
    ASSERT_TRUE(closeMessageBox(saver, caption, text));
    EXPECT_EQ(caption, "Vivarell");
    EXPECT_EQ(text, "Vivarell could not switch to the chosen display mode.");
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(5000, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(SaverRunTest, DamagedSettingsDoNotStopTheSaver) {
    struct Damage {
        const char* name;
        DWORD type;
        std::string data;
    };
    const std::string longText(5000, 'z');
    // Numbers are spelled as little-endian bytes: 18 FC FF FF is 0xFFFFFC18, or -1000, and FF FF
    // FF 7F is 2147483647, the largest signed value. Strings with embedded NULs need the explicit
    // length, or they would be cut at the first one.
    const Damage damages[] = {
        {"000_018", REG_DWORD, std::string("\x63\0\0\0", 4)},         // frameRateIndex 99
        {"000_018", REG_DWORD, std::string("\xF9\xFF\xFF\xFF", 4)},   // frameRateIndex -7
        {"000_018", REG_SZ, "fast"},                                  // another type, four bytes without NUL
        {"000_002", REG_BINARY, std::string("\1", 1)},                // a number of the wrong size
        {"000_017", REG_SZ, longText},                                // an over-long path
        {"000_017", REG_BINARY, std::string(260, 'p')},               // an unterminated path filling the buffer
        {"000_005", REG_BINARY, std::string("\xFF\xFF\xFF\xFF", 4)},  // a NaN scale
        {"000_080", REG_DWORD, std::string("\xFF\xFF\xFF\x7F", 4)},   // a run count about to overflow
        {"000_081", REG_SZ, "oops"},                                  // a run time of text
        {"000_104", REG_DWORD, std::string("\x18\xFC\xFF\xFF", 4)},   // effectSize -1000
        {"000_104", REG_DWORD, std::string("\xA0\x86\x01\x00", 4)},   // effectSize 100000
        {"000_105", REG_DWORD, std::string("\xFB\xFF\xFF\xFF", 4)},   // animationSpeed -5
    };
    for (const Damage& damage : damages) {
        // A new key for each entry keeps one damaged value from influencing the next run.
        FreshSettingsKey fresh;
        // Written raw, with the type and size from the table, since the typed setters could not
        // store such mismatches.
        FreshSettingsKey::setRaw(damage.name, damage.type, damage.data.data(), DWORD(damage.data.size()));
        // An expectation and not an assertion, so one failing entry does not hide the results of
        // those after it.
        EXPECT_TRUE(runWindowedFor(300)) << damage.name << " type " << damage.type;
    }
}

}  // namespace
