// Binding the entry points of the libraries that the saver does not import:
// each library from the system folder, or through the manifest for the one it
// binds, and a message that names whatever is missing.

#include <gtest/gtest.h>

#include <string>

#include "common/startup_libraries.h"

namespace {

std::string bind(const StartupLibrary& library) {
    const StartupLibrary libraries[] = {library, {nullptr, false, nullptr}};
    ByteString problem = bindStartupLibraries(libraries);
    return problem.empty() ? "" : problem.text();
}

FARPROC loadedEntry(const char* library, const char* name) { return GetProcAddress(GetModuleHandleA(library), name); }

TEST(StartupLibraries, EntryPointsAreBoundFromTheRightLibraryOrTheMissingOneIsNamed) {
    FARPROC flush = nullptr, initControls = nullptr, missing = nullptr, verify = nullptr;
    const StartupEntry openGl[] = {{"glFlush", &flush}, {nullptr, nullptr}};
    // This program imports the common controls, which its manifest binds to version 6.
    const StartupEntry commonControls[] = {{"InitCommonControlsEx", &initControls}, {nullptr, nullptr}};
    const StartupEntry openGlAndMore[] = {{"glFlush", &flush}, {"glNoSuchEntry", &missing}, {nullptr, nullptr}};
    // Beside this program, not in the system folder.
    const StartupEntry besideOnly[] = {{"VerifyScreenSavePwd", &verify}, {nullptr, nullptr}};
    struct Case {
        StartupLibrary library;
        const char* problem;
    };
    const Case cases[] = {
        {{"OPENGL32.dll", false, openGl}, ""},
        {{"COMCTL32.dll", true, commonControls}, ""},
        {{"OPENGL32.dll", false, openGlAndMore}, "Vivarell cannot start: glNoSuchEntry is missing from OPENGL32.dll."},
        {{"libfake_password_library.dll", false, besideOnly},
         "Vivarell cannot start: libfake_password_library.dll could not be loaded from the system folder."},
    };
    for (const Case& c : cases) EXPECT_EQ(bind(c.library), c.problem) << c.library.name;
    EXPECT_EQ(flush, loadedEntry("opengl32.dll", "glFlush"));
    EXPECT_EQ(initControls, loadedEntry("comctl32.dll", "InitCommonControlsEx"));
    EXPECT_EQ(verify, nullptr);
    EXPECT_EQ(GetModuleHandleA("libfake_password_library.dll"), nullptr);
}

}  // namespace
