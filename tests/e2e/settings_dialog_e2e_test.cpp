#include <gtest/gtest.h>

#include <string>

#include "saver_process.h"
#include "settings_key.h"

namespace {

TEST(SettingsDialogProcess, ConfigureOpensTheSettingsDialogWhichItsCloseBoxEnds) {
    FreshSettingsKey key;
    SaverProcess saver("/c:0");
    ASSERT_TRUE(saver.started()) << saverPath();
    HWND dialog = saver.waitForWindow("#32770", 10000);
    ASSERT_NE(dialog, nullptr) << "no dialog appeared";
    char caption[256] = "";
    // The caption is set once the pages are built.
    for (int tries = 0; tries < 100 && std::string(caption) != "Vivarell Settings"; ++tries) {
        pumpFor(50);
        GetWindowTextA(dialog, caption, sizeof caption);
    }
    EXPECT_STREQ(caption, "Vivarell Settings");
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
