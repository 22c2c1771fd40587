#include <gtest/gtest.h>

#include <string>

#include "saver_process.h"
#include "settings_key.h"

namespace {

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findSettingsDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (processId != search->processId || !IsWindowVisible(window) || std::string(caption) != "Vivarell Settings")
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND waitForSettingsDialog(DWORD processId, DWORD milliseconds) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        WindowSearch search = {processId, nullptr};
        EnumWindows(findSettingsDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) return search.found;
        Sleep(50);
    }
    return nullptr;
}

TEST(SettingsDialogProcess, ConfigureOpensTheSettingsDialogWhichItsCloseBoxEnds) {
    FreshSettingsKey key;
    SaverProcess saver("/c:0");
    ASSERT_TRUE(saver.started()) << saverPath();
    HWND dialog = waitForSettingsDialog(saver.id(), 10000);
    ASSERT_NE(dialog, nullptr) << "no settings dialog appeared";
    char className[64] = "";
    GetClassNameA(dialog, className, sizeof className);
    EXPECT_STREQ(className, "#32770");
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

}  // namespace
