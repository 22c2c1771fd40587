// The settings dialog of a saver started with "/c", driven from this process as
// a user would: the close box, a changed setting saved with OK, and the System
// Info box on the About page.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/resource_ids.h"
#include "saver_process.h"
#include "settings_key.h"
#include "sysinfo/report_format.h"
#include "sysinfo/system_info_dialog.h"

namespace {

constexpr const char* settingsCaption = "Vivarell Settings";  // set once the pages are built

struct ControlSearch {
    int controlId;
    HWND found;
};

BOOL CALLBACK matchControl(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<ControlSearch*>(lParam);
    if (GetDlgCtrlID(window) != search->controlId) return TRUE;
    search->found = window;
    return FALSE;
}

// A control of the dialog or of one of its pages.
HWND findControl(HWND dialog, int controlId) {
    ControlSearch search = {controlId, nullptr};
    EnumChildWindows(dialog, matchControl, LPARAM(&search));
    return search.found;
}

std::string lineStartingWith(const std::string& text, const std::string& start) {
    size_t begin = text.find(start);
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find("\r\n", begin) - begin);
}

TEST(SettingsDialogProcess, ConfigureOpensTheSettingsDialogWhichItsCloseBoxEnds) {
    FreshSettingsKey key;
    SaverProcess saver("/c:0");
    ASSERT_TRUE(saver.started()) << saverPath();
    HWND dialog = saver.waitForWindow("#32770", 10000, settingsCaption);
    ASSERT_NE(dialog, nullptr) << "no settings dialog appeared";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(saver.waitForExit(5000, exitCode)) << "the dialog did not end";
    EXPECT_EQ(exitCode, 0u);
    std::string data;
    DWORD type = 0;
    ASSERT_TRUE(FreshSettingsKey::getRaw("000_077", data, type));
    EXPECT_EQ(data, std::string("\1\0\0\0", 4));  // the opening was counted, nothing else saved
    EXPECT_EQ(FreshSettingsKey::valueNames().size(), 1u);
}

TEST(SettingsDialogProcess, OkSavesAChangedSettingAndSystemInfoNamesTheProcessor) {
    FreshSettingsKey key;
    SaverProcess saver("/c");
    HWND dialog = saver.waitForWindow("#32770", 10000, settingsCaption);
    ASSERT_NE(dialog, nullptr) << "no settings dialog appeared";
    HWND showFrameRate = findControl(dialog, 1003), systemInfo = findControl(dialog, 1053);
    ASSERT_NE(showFrameRate, nullptr);
    ASSERT_NE(systemInfo, nullptr);

    PostMessageA(showFrameRate, BM_CLICK, 0, 0);
    PostMessageA(GetParent(systemInfo), WM_COMMAND, MAKEWPARAM(1053, BN_CLICKED), LPARAM(systemInfo));
    HWND box = saver.waitForWindow("#32770", 10000, "System Info");
    ASSERT_NE(box, nullptr) << "no System Info box";
    // Another process's text is read with the message; GetWindowText would not send it.
    char report[4096] = {};
    SendMessageA(GetDlgItem(box, IDC_SYSTEM_REPORT), WM_GETTEXT, sizeof report, LPARAM(report));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(saver.waitForExit(5000, exitCode)) << "OK did not end the dialog";
    EXPECT_EQ(exitCode, 0u);

    // The processor line is the processor's name and its clock, measured here.
    const std::string processor = lineStartingWith(report, "Processor:   ");
    std::printf("%s\n", processor.c_str());
    ASSERT_NE(processor, "") << report;
    EXPECT_EQ(std::string(report).find(processorErrorText), std::string::npos) << report;
    const size_t mhz = processor.rfind(" MHz");
    ASSERT_EQ(mhz, processor.size() - 4) << processor;
    const size_t number = processor.rfind(' ', mhz - 1) + 1;
    EXPECT_GT(number, 13u) << "no name before the clock: " << processor;
    EXPECT_GT(std::atoi(processor.substr(number, mhz - number).c_str()), 100) << processor;

    EXPECT_EQ(FreshSettingsKey::getDword("000_001"), 1u) << "the ticked box was not saved";
    EXPECT_EQ(FreshSettingsKey::getDword("000_013"), 0u) << "an untouched box was not saved";
    EXPECT_EQ(FreshSettingsKey::getDword("000_104"), 50u) << "the effect size was not saved";
}

}  // namespace
