/*
 * Checks verifyPassword and changePassword without touching the real system libraries. SetUp
 * routes library loads to a fake DLL beside the test program, which answers as told and remembers
 * the window, text and number of calls it received. The fixture loads the same DLL itself, so its
 * function pointers reach the very instance that the host code calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/system_calls.h"
#include "common/system_library.h"
#include "host/password_hooks.h"
#include "replaced.h"

namespace {

// The host's library loads go to the fake password library instead, and are recorded.
std::vector<std::string> requested;
bool loadsSucceed = true;

std::string fakeLibraryPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    // The + 1 keeps the backslash, so "C:\t\a.exe" gives "C:\t\" before the DLL name is added.
    return directory.substr(0, directory.find_last_of('\\') + 1) + "libfake_password_library.dll";
}

HMODULE loadFake(const char* name) {
    requested.push_back(name);
    return loadsSucceed ? LoadLibraryA(fakeLibraryPath().c_str()) : nullptr;
}

// The load succeeds but the library has no password entry, which exercises the failed lookup
// rather than the failed load.
HMODULE loadWithoutEntries(const char* name) {
    requested.push_back(name);
    return LoadLibraryA("kernel32.dll");
}

BOOL WINAPI windows95(OSVERSIONINFOA* version) {
    version->dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
    return TRUE;
}

class PasswordHooksTest : public testing::Test {
protected:
    void SetUp() override {
        requested.clear();
        loadsSucceed = true;
        systemCalls.loadLibrary = loadFake;
        // This reference keeps the fake and its records in memory even if the host frees its own
        // handle after a call.
        fake_ = LoadLibraryA(fakeLibraryPath().c_str());
        ASSERT_NE(fake_, nullptr);
        setAnswer_ = libraryFunction<void (*)(BOOL)>(fake_, "setVerifyAnswer");
        calls_ = libraryFunction<int (*)()>(fake_, "callCount");
        lastWindow_ = libraryFunction<HWND (*)()>(fake_, "lastWindowPassed");
        lastText_ = libraryFunction<const char* (*)()>(fake_, "lastTextPassed");
    }
    void TearDown() override { FreeLibrary(fake_); }

    Replaced<SystemCalls> system_{systemCalls};
    HMODULE fake_ = nullptr;
    void (*setAnswer_)(BOOL) = nullptr;
    int (*calls_)() = nullptr;
    HWND (*lastWindow_)() = nullptr;
    const char* (*lastText_)() = nullptr;
};

// The version call is not replaced here, so the system running the test supplies the platform.
TEST_F(PasswordHooksTest, TheNtFamilyNeverAsks) {
    EXPECT_TRUE(verifyPassword(HWND(uintptr_t(0x1234))));
    EXPECT_TRUE(requested.empty());
}

TEST_F(PasswordHooksTest, Windows95AsksTheSystemLibrary) {
    systemCalls.getVersion = windows95;
    for (BOOL answer : {FALSE, TRUE}) {
        setAnswer_(answer);
        EXPECT_EQ(verifyPassword(HWND(uintptr_t(0x1234))), answer != FALSE);
        EXPECT_EQ(lastWindow_(), HWND(uintptr_t(0x1234)));
    }
    // Two entries for two calls: the library is requested afresh each time.
    EXPECT_EQ(requested, (std::vector<std::string>{"password.cpl", "password.cpl"}));
}

TEST_F(PasswordHooksTest, AMissingLibraryOrEntryLetsTheSaverClose) {
    systemCalls.getVersion = windows95;
    // The fake would refuse, so a true result below can only come from the fallback.
    setAnswer_(FALSE);
    loadsSucceed = false;
    EXPECT_TRUE(verifyPassword(nullptr));
    systemCalls.loadLibrary = loadWithoutEntries;
    EXPECT_TRUE(verifyPassword(nullptr));
    EXPECT_EQ(calls_(), 0);
}

TEST_F(PasswordHooksTest, ChangePasswordHandsOverWithItsTextAndParent) {
    for (HWND parent : {HWND(uintptr_t(0x4321)), HWND(nullptr)}) {
        changePassword(parent);
        EXPECT_EQ(lastWindow_(), parent);
        EXPECT_STREQ(lastText_(), "SCRSAVE");
    }
    EXPECT_EQ(calls_(), 2);
    EXPECT_EQ(requested, (std::vector<std::string>{"mpr.dll", "mpr.dll"}));

    loadsSucceed = false;
    changePassword(nullptr);  // nothing to call: nothing happens
    EXPECT_EQ(calls_(), 2);
}

}  // namespace
