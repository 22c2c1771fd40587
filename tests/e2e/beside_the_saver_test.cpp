// Files beside the saver: the crash log, shown once by the settings and left alone
// by every other mode, and libraries planted under system names, never loaded.

#include <gtest/gtest.h>

#include <string>

#include "saver_process.h"
#include "settings_key.h"

namespace {

const std::string crashLogName = "VLQR Vivarell.log";
const std::string firstLine =
    "A fatal program error occured the last time this program was run.  The details of the error are below.";

// A copy of the saver in a folder of its own.
class SaverCopy {
public:
    SaverCopy() { copied_ = CopyFileA(saverPath().c_str(), program().c_str(), FALSE) != 0; }
    bool copied() const { return copied_; }
    std::string program() const { return folder_.file("vivarell.scr"); }
    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    TemporaryFolder folder_;
    bool copied_ = false;
};

// Waits for the warning box of the given process, reads its text and closes it.
bool readAndCloseWarning(SaverProcess& saver, std::string& text) {
    DWORD start = GetTickCount();
    HWND box = nullptr;
    while ((box = saver.waitForWindow("#32770", 500)) != nullptr || GetTickCount() - start < 10000) {
        if (box == nullptr) continue;
        char caption[128] = {};
        GetWindowTextA(box, caption, sizeof caption);
        if (std::string(caption) != "Fatal Program Warning") return false;
        std::string buffer(70000, '\0');
        int length = GetDlgItemTextA(box, 0xFFFF, &buffer[0], int(buffer.size()));
        text = buffer.substr(0, size_t(length));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    }
    return false;
}

// Ends the settings dialog that follows the warning, if it is there, and the process.
void endConfiguration(SaverProcess& saver) {
    for (int attempt = 0; attempt < 40 && saver.running(); ++attempt) {
        HWND dialog = saver.waitForWindow("#32770", 250);
        if (dialog != nullptr) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    DWORD exitCode = 0;
    saver.waitForExit(5000, exitCode);
}

TEST(CrashLog, TheSettingsShowItOnceAndDeleteIt) {
    struct Case {
        const char* what;
        std::string content;
        std::string shownDetails;  // what follows the fixed line and a blank line
    };
    const std::string big(50u << 20, 'x');
    const Case cases[] = {
        {"plain", "Access violation in module X at 0040:1234", "Access violation in module X at 0040:1234"},
        {"empty", "", ""},
        {"with a NUL byte", std::string("before\0after", 12), "before"},
        {"of 50 MB", big, std::string(16384, 'x') + "\r\n\r\n(The log is longer than this; the rest is not shown.)"},
    };
    for (const Case& c : cases) {
        SaverCopy copy;
        ASSERT_TRUE(copy.copied());
        ASSERT_TRUE(writeFile(copy.file(crashLogName), c.content));
        SaverProcess saver("/c:0", copy.program());
        std::string text;
        ASSERT_TRUE(readAndCloseWarning(saver, text)) << c.what << ": no warning box";
        EXPECT_EQ(text, firstLine + "\r\n\r\n" + c.shownDetails) << c.what;
        endConfiguration(saver);
        EXPECT_FALSE(fileExists(copy.file(crashLogName))) << c.what << ": the log was not deleted";
    }
}

TEST(CrashLog, OtherModesLeaveItAlone) {
    FreshSettingsKey key;
    for (const char* switches : {"/s", "/p", "/w 320x200", "/a 0"}) {
        SaverCopy copy;
        ASSERT_TRUE(copy.copied());
        ASSERT_TRUE(writeFile(copy.file(crashLogName), "crashed"));
        SaverProcess saver(switches, copy.program());
        HWND window = saver.waitForWindow("WindowsScreenSaverClass", 3000);
        EXPECT_EQ(saver.waitForWindow("#32770", 500), nullptr) << switches << " showed a box";
        if (window != nullptr) PostMessageA(window, WM_KEYDOWN, 'A', 0), PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
        DWORD exitCode = 99;
        EXPECT_TRUE(saver.waitForExit(5000, exitCode)) << switches;
        EXPECT_TRUE(fileExists(copy.file(crashLogName))) << switches << " removed the log";
    }
}

// Planted under the names of the password libraries. Wine prefers its own
// libraries; these tests run with WINEDLLOVERRIDES set so that it prefers files,
// as Windows would.
const char* const plantedLibraries[] = {"mpr.dll", "password.cpl"};

bool plantLibraries(const SaverCopy& copy) {
    std::string planted = pathFromEnvironment("VIVARELL_PLANTED_LIBRARY", "planted_library.dll");
    for (const char* name : plantedLibraries)
        if (!CopyFileA(planted.c_str(), copy.file(name).c_str(), FALSE)) return false;
    return true;
}

int loadedMarkers(const SaverCopy& copy) {
    int markers = 0;
    for (const char* name : plantedLibraries) markers += fileExists(copy.file(std::string(name) + ".loaded"));
    return markers;
}

TEST(PlantedLibraries, AreNeverLoadedByThePasswordChange) {
    SaverCopy copy;
    ASSERT_TRUE(copy.copied());
    ASSERT_TRUE(plantLibraries(copy));
    SaverProcess saver("/a 0", copy.program());
    DWORD exitCode = 99;
    ASSERT_TRUE(saver.waitForExit(10000, exitCode));
    EXPECT_EQ(loadedMarkers(copy), 0);
}

TEST(PlantedLibraries, WouldBeNoticedIfLoadedByName) {
    SaverCopy copy;
    ASSERT_TRUE(copy.copied());
    ASSERT_TRUE(plantLibraries(copy));
    std::string loader = copy.file("plain_loader.exe");
    ASSERT_TRUE(
        CopyFileA(pathFromEnvironment("VIVARELL_PLAIN_LOADER", "plain_loader.exe").c_str(), loader.c_str(), FALSE));
    SaverProcess plain("mpr.dll password.cpl", loader);
    DWORD exitCode = 99;
    ASSERT_TRUE(plain.waitForExit(10000, exitCode));
    EXPECT_EQ(loadedMarkers(copy), 2);
}

}  // namespace
