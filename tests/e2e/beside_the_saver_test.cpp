// Files beside the saver: the crash log, shown once by the settings and left alone
// by every other mode, and libraries planted under the names of those it uses,
// never loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview_parent.h"
#include "saver_process.h"
#include "screenshot.h"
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

// Stand-ins for the libraries that the saver, or Windows on its behalf, would look
// for beside it, under their real names. Wine prefers its own libraries; these
// tests run with WINEDLLOVERRIDES set so that it prefers files, as Windows would.
// (Wine's own delayed loads, such as msimg32 for the common controls, ignore the
// restricted search that Windows applies to them, so none of those is planted.)
std::vector<std::string> plantedLibraries() {
    std::string folder = pathFromEnvironment("VIVARELL_PLANTED_FOLDER", "planted");
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

// A copy of the saver with every stand-in beside it.
class PlantedCopy : public SaverCopy {
public:
    PlantedCopy() : names_(plantedLibraries()) {
        std::string folder = pathFromEnvironment("VIVARELL_PLANTED_FOLDER", "planted");
        planted_ = !names_.empty();
        for (const std::string& name : names_)
            planted_ = planted_ && CopyFileA((folder + "\\" + name).c_str(), file(name).c_str(), FALSE);
    }
    bool ready() const { return copied() && planted_; }
    const std::vector<std::string>& names() const { return names_; }
    // The stand-ins that were loaded, as a list to read in a failure.
    std::string loaded() const {
        std::string list;
        for (const std::string& name : names_)
            if (fileExists(file(name + ".loaded"))) list += name + " ";
        return list;
    }

private:
    std::vector<std::string> names_;
    bool planted_ = false;
};

constexpr const char* saverClass = "WindowsScreenSaverClass";

testing::AssertionResult endsWithCodeZero(SaverProcess& saver, DWORD milliseconds) {
    DWORD exitCode = 99;
    if (!saver.waitForExit(milliseconds, exitCode)) return testing::AssertionFailure() << "it did not end";
    if (exitCode != 0) return testing::AssertionFailure() << "it ended with " << exitCode;
    return testing::AssertionSuccess();
}

// What each mode still does with the stand-ins beside it.
testing::AssertionResult windowDrawsTheColony(const std::string& program) {
    SaverProcess saver("/w 640x480", program);
    HWND window = saver.waitForWindow(saverClass, 10000);
    if (window == nullptr) return testing::AssertionFailure() << "no window";
    const Screenshot shot = captureOnceDrawn(window, 5000);
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    if (shot.drawnPixels() < 1000)
        return testing::AssertionFailure() << "only " << shot.drawnPixels() << " pixels drawn";
    return endsWithCodeZero(saver, 5000);
}

testing::AssertionResult fullScreenEndsOnAKey(const std::string& program) {
    SaverProcess saver("/s", program);
    HWND window = saver.waitForWindow(saverClass, 10000);
    if (window == nullptr) return testing::AssertionFailure() << "no window";
    PostMessageA(window, WM_KEYDOWN, 'Q', 0);
    return endsWithCodeZero(saver, 5000);
}

testing::AssertionResult settingsOpenAndClose(const std::string& program) {
    SaverProcess saver("/c", program);
    // The caption is set once the pages are built.
    HWND dialog = saver.waitForWindow("#32770", 10000, "Vivarell Settings");
    if (dialog == nullptr) return testing::AssertionFailure() << "no settings dialog";
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return endsWithCodeZero(saver, 5000);
}

testing::AssertionResult passwordChangeEnds(const std::string& program) {
    SaverProcess saver("/a 0", program);
    return endsWithCodeZero(saver, withStartAllowance(10000));
}

testing::AssertionResult previewShowsAndEndsWithItsParent(const std::string& program) {
    PreviewParent parent(152, 112);
    SaverProcess saver("/p " + parent.handleText(), program);
    if (parent.waitForChild(10000) == nullptr) return testing::AssertionFailure() << "no preview";
    pumpFor(500);
    parent.destroy();
    return endsWithCodeZero(saver, 3000);
}

TEST(PlantedLibraries, AreNeverLoadedAndEveryModeStillWorks) {
    FreshSettingsKey key;
    struct Mode {
        const char* switches;
        testing::AssertionResult (*works)(const std::string& program);
    };
    const Mode modes[] = {{"/w", windowDrawsTheColony},
                          {"/s", fullScreenEndsOnAKey},
                          {"/c", settingsOpenAndClose},
                          {"/a", passwordChangeEnds},
                          {"/p", previewShowsAndEndsWithItsParent}};
    for (const Mode& mode : modes) {
        PlantedCopy copy;
        ASSERT_TRUE(copy.ready());
        EXPECT_TRUE(mode.works(copy.program())) << mode.switches;
        EXPECT_EQ(copy.loaded(), "") << mode.switches << " loaded these";
    }
}

TEST(PlantedLibraries, WouldBeNoticedIfLoadedByName) {
    PlantedCopy copy;
    ASSERT_TRUE(copy.ready());
    std::string loader = copy.file("plain_loader.exe");
    ASSERT_TRUE(
        CopyFileA(pathFromEnvironment("VIVARELL_PLAIN_LOADER", "plain_loader.exe").c_str(), loader.c_str(), FALSE));
    std::string names;
    for (const std::string& name : copy.names()) names += name + " ";
    SaverProcess plain(names, loader);
    DWORD exitCode = 99;
    ASSERT_TRUE(plain.waitForExit(withStartAllowance(10000), exitCode));
    EXPECT_EQ(copy.loaded(), names);
}

}  // namespace
