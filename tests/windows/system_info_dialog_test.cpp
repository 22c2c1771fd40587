/*
 * Opens the real system information box over a test window, lets the watcher read and close it,
 * and checks what a user would see. The display is expected to be 1024x768 at 32 bits with the
 * llvmpipe renderer.
 */
#include <gtest/gtest.h>

#include <string>

#include "message_box_recorder.h"
#include "sysinfo/system_info_dialog.h"
#include "system_info_box.h"
#include "test_window.h"

namespace {

TEST(SystemInfoDialog, ShowsTheReportReadOnlySelectedForCopyingAndCloses) {
    MessageBoxRecorder messages;
    TestWindow owner(64, 48);
    INT_PTR result = 0;
    SeenSystemInfo seen = watchSystemInfo([&] { result = showSystemInfo(owner.window()); });

    EXPECT_EQ(result, IDOK);
    ASSERT_NE(seen.dialog, nullptr);
    EXPECT_FALSE(IsWindow(seen.dialog));
    EXPECT_EQ(seen.owner, owner.window());
    // A label is padded to 13 characters; the value starts after it.
    EXPECT_EQ(seen.text.compare(0, 13, "Windows:     "), 0) << seen.text;
    EXPECT_NE(seen.text.find("\r\nResolution:  1024x768x32 0Hz\r\n"), std::string::npos) << seen.text;
    EXPECT_NE(seen.text.find("\r\nGL_RENDERER: llvmpipe"), std::string::npos) << seen.text;
    EXPECT_TRUE(seen.editStyle & ES_MULTILINE);
    EXPECT_TRUE(seen.editStyle & ES_READONLY);
    EXPECT_TRUE(seen.focusOnText);
    EXPECT_TRUE(seen.wholeTextInView) << "the report does not fit its box";
    EXPECT_EQ(seen.selectionStart, 0u);
    // The selection runs to the end, so copying takes the whole report.
    EXPECT_EQ(seen.selectionEnd, seen.text.size());
    EXPECT_EQ(seen.closeLabel, "Close");
    EXPECT_TRUE(messages.boxes().empty());
}

}  // namespace
