// The crash-log warning goes through the program's message-box seam like every
// other box, so that an in-process test reads it instead of blocking on it.

#include <gtest/gtest.h>

#include <string>

#include "host/crash_log.h"
#include "message_box_recorder.h"

namespace {

TEST(CrashLog, TheWarningIsShownThroughTheMessageBoxSeamAndTheLogDeleted) {
    const ByteString path = crashLogPath();
    HANDLE file = CreateFileA(path.text(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "crashed", 7, &written, nullptr);
    CloseHandle(file);

    MessageBoxRecorder recorder;
    showCrashLog();
    ASSERT_EQ(recorder.boxes().size(), 1u);
    const RecordedMessageBox& box = recorder.boxes()[0];
    EXPECT_EQ(box.caption, "Fatal Program Warning");
    EXPECT_EQ(box.text,
              "A fatal program error occured the last time this program was run.  The details of the "
              "error are below.\r\n\r\ncrashed");
    EXPECT_EQ(box.style, UINT(MB_ICONWARNING));
    EXPECT_EQ(box.owner, GetDesktopWindow());
    EXPECT_EQ(GetFileAttributesA(path.text()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
