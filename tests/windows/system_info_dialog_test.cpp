#include <gtest/gtest.h>

#include <string>

#include "message_box_recorder.h"
#include "sysinfo/system_info_dialog.h"
#include "test_window.h"

namespace {

// What the open box showed, read from inside its modal loop.
struct SeenBox {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    std::string text;
    LONG_PTR editStyle = 0;
    DWORD selectionStart = 1;
    DWORD selectionEnd = 0;
    bool focusOnText = false;
    std::string closeLabel;
} seen;

BOOL CALLBACK findSystemInfo(HWND window, LPARAM) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::string(title) != "System Info") return TRUE;
    seen.dialog = window;
    return FALSE;
}

void CALLBACK readAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), findSystemInfo, 0);
    if (seen.dialog == nullptr) return;
    KillTimer(nullptr, timer);
    seen.owner = GetWindow(seen.dialog, GW_OWNER);
    HWND edit = GetDlgItem(seen.dialog, systemInfoReportId);
    char text[4096] = {};
    GetWindowTextA(edit, text, sizeof text);
    seen.text = text;
    seen.editStyle = GetWindowLongPtrA(edit, GWL_STYLE);
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&seen.selectionStart),
                 reinterpret_cast<LPARAM>(&seen.selectionEnd));
    seen.focusOnText = GetFocus() == edit;
    char label[32] = {};
    GetDlgItemTextA(seen.dialog, IDOK, label, sizeof label);
    seen.closeLabel = label;
    SendMessageA(GetDlgItem(seen.dialog, IDOK), BM_CLICK, 0, 0);
}

TEST(SystemInfoDialog, ShowsTheReportReadOnlySelectedForCopyingAndCloses) {
    MessageBoxRecorder messages;
    TestWindow owner(64, 48);
    seen = SeenBox();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, readAndClose);
    INT_PTR result = showSystemInfo(owner.window());
    KillTimer(nullptr, timer);

    EXPECT_EQ(result, IDOK);
    ASSERT_NE(seen.dialog, nullptr);
    EXPECT_FALSE(IsWindow(seen.dialog));
    EXPECT_EQ(seen.owner, owner.window());
    EXPECT_EQ(seen.text.compare(0, 13, "Windows:     "), 0) << seen.text;
    EXPECT_NE(seen.text.find("\r\nResolution:  1024x768x32 0Hz\r\n"), std::string::npos) << seen.text;
    EXPECT_NE(seen.text.find("\r\nGL_RENDERER: llvmpipe"), std::string::npos) << seen.text;
    EXPECT_TRUE(seen.editStyle & ES_MULTILINE);
    EXPECT_TRUE(seen.editStyle & ES_READONLY);
    EXPECT_TRUE(seen.focusOnText);
    EXPECT_EQ(seen.selectionStart, 0u);
    EXPECT_EQ(seen.selectionEnd, seen.text.size());
    EXPECT_EQ(seen.closeLabel, "Close");
    EXPECT_TRUE(messages.boxes().empty());
}

}  // namespace
