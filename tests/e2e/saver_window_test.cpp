// The saver's windows as the screen-saver service starts them, driven with real
// posted messages from this test program.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "preview_parent.h"
#include "saver_process.h"
#include "settings_key.h"

namespace {

// The windowed and full-screen tests look for the saver's top-level window by this class. The
// preview test goes through its parent window instead.
constexpr const char* saverClass = "WindowsScreenSaverClass";

// Gives an empty string when there is no title or the call fails, and cuts a title off after 255
// characters.
std::string title(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Measures the whole window with its frame and caption, not the client area, so the sizes given
// after "/w" are checked as outer sizes.
SIZE outerSize(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// False means either still running or ended with a code other than 0. A test that needs to tell
// these apart also asks running(). The code starts at 99 so that one never filled in cannot pass
// for success.
bool endsWithin(SaverProcess& saver, DWORD milliseconds) {
    DWORD exitCode = 99;
    return saver.waitForExit(milliseconds, exitCode) && exitCode == 0;
}

class SaverWindowTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the key is there before the body starts a
    // saver and outlives the SaverProcess objects local to that body.
    FreshSettingsKey key_;
};

TEST_F(SaverWindowTest, WindowedModeOpensItsWindowAndEndsOnlyOnEscape) {
    SaverProcess saver("/w 800x600");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(title(window), "Vivarell");
    EXPECT_EQ(outerSize(window).cx, 800);
    EXPECT_EQ(outerSize(window).cy, 600);
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW);

    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    PostMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    for (int i = 0; i < 10; ++i) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(20 * i, 10 * i));
    // Only the press is posted here. The release comes after the wait, which shows that the
    // release is what ends the window.
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(endsWithin(saver, 1000)) << "input other than releasing Escape ended the window";
    ASSERT_TRUE(saver.running());

    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(endsWithin(saver, 1000));
}

TEST_F(SaverWindowTest, WindowedModeWithoutASizeIs640By480) {
    // No size, text that is no number, and negative numbers all give the default size. Each round
    // ends its own saver before the next one starts.
    for (const char* switches : {"/w", "/w abc", "/w -5x-5"}) {
        SaverProcess saver(switches);
        HWND window = saver.waitForWindow(saverClass, 10000);
        ASSERT_NE(window, nullptr) << switches;
        EXPECT_EQ(outerSize(window).cx, 640) << switches;
        EXPECT_EQ(outerSize(window).cy, 480) << switches;
        PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
        EXPECT_TRUE(endsWithin(saver, 2000)) << switches;
    }
}

TEST_F(SaverWindowTest, FullScreenIsATopmostPopupCoveringTheScreenThatEscapeEnds) {
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(title(window), "Vivarell");
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    // The press may already have ended the saver. The release then goes to a window that is gone,
    // which does no harm, as the result of posting is not looked at.
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(endsWithin(saver, 5000));
}

// Starts a full-screen saver, posts the messages given, and says whether it ended.
struct Input {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
bool fullScreenEndsOn(std::initializer_list<Input> inputs, DWORD settleMilliseconds = 1000) {
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    EXPECT_NE(window, nullptr);
    // ASSERT_NE cannot be used in a function that returns a value. EXPECT_NE has already recorded
    // the failure, so a caller that expects false fails too when no window appears.
    if (window == nullptr) return false;
    for (const Input& input : inputs) PostMessageA(window, input.message, input.wParam, input.lParam);
    return endsWithin(saver, settleMilliseconds);
}

TEST_F(SaverWindowTest, FullScreenEndsOnAnyKeyClickOrLostActivation) {
    EXPECT_TRUE(fullScreenEndsOn({{WM_KEYDOWN, 'Q', 0}}));
    EXPECT_TRUE(fullScreenEndsOn({{WM_LBUTTONDOWN, 0, 0}}));
    EXPECT_TRUE(fullScreenEndsOn({{WM_RBUTTONDOWN, 0, 0}}));
    // A wParam of 0 says that the application is being deactivated.
    EXPECT_TRUE(fullScreenEndsOn({{WM_ACTIVATEAPP, 0, 0}}));
}

TEST_F(SaverWindowTest, AfterTheGracePeriodTheNtFamilyClosesWithoutAPassword) {
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 0;
    // The time limit makes a saver that hangs fail the test instead of blocking it. The answer
    // starts at 0, so it cannot look right without a reply.
    EXPECT_TRUE(SendMessageTimeoutA(window, 0x8000, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
    EXPECT_EQ(answer, 1u);  // the password check the service may ask for
    pumpFor(3500);
    PostMessageA(window, WM_KEYDOWN, 'Q', 0);
    EXPECT_TRUE(endsWithin(saver, 2000));
}

TEST_F(SaverWindowTest, FullScreenIgnoresSystemKeysSwallowedCommandsAndUnaskedCloses) {
    // One saver gets all of these in turn, so a failure here does not tell which message ended it.
    EXPECT_FALSE(fullScreenEndsOn({{WM_SYSKEYDOWN, VK_MENU, 0},
                                   {WM_SYSKEYDOWN, VK_F10, 0},
                                   {WM_SYSCOMMAND, SC_CLOSE, 0},
                                   {WM_SYSCOMMAND, SC_SCREENSAVE, 0},
                                   {WM_SYSCOMMAND, SC_NEXTWINDOW, 0},
                                   {WM_SYSCOMMAND, SC_PREVWINDOW, 0},
                                   {WM_CLOSE, 0, 0},
                                   {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0},
                                   {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0}}));
}

TEST_F(SaverWindowTest, FullScreenEndsOnTheSixthMoveToANewPosition) {
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    // Wine reports where the cursor already is to the new window once. Posted
    // messages are read before input, so that report could otherwise come after
    // the moves below, while the saver is busy drawing its first frames, and
    // count as one more move; let it arrive first.
    pumpFor(1000);
    // Move to where the cursor is first, so that the report counts once either way.
    POINT cursor = {};
    GetCursorPos(&cursor);
    // Ten moves to one spot count once at most, as only a new position counts.
    for (int i = 0; i < 10; ++i) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
    // Positions two to five: with the cursor's own position before them that makes five, one short
    // of the end.
    for (int i = 1; i <= 4; ++i) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x + i, cursor.y));
    EXPECT_FALSE(endsWithin(saver, 1000)) << "ended before the sixth move";
    PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x + 5, cursor.y + 5));
    EXPECT_TRUE(endsWithin(saver, 1000));
}

TEST_F(SaverWindowTest, WithEscapeOnlyOnlyReleasingEscapeEndsTheFullScreenSaver) {
    // Written before the saver starts, so that the setting holds from its first message on.
    FreshSettingsKey::setDword("000_015", 1);
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_KEYDOWN, 'A', 0);
    PostMessageA(window, WM_LBUTTONDOWN, 0, 0);
    // Ten different positions, more than the six that end a full-screen saver without this
    // setting.
    for (int i = 0; i < 10; ++i) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(10 * i, 3 * i));
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(endsWithin(saver, 1000));
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_TRUE(endsWithin(saver, 1000));
}

TEST_F(SaverWindowTest, ASecondFullScreenRunLeavesTheFirstInFront) {
    SaverProcess first("/s");
    HWND window = first.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    // Started only once the first saver's window exists, so that there is a running saver for it
    // to find. It must then end by itself, with no input posted.
    SaverProcess second("/s");
    EXPECT_TRUE(endsWithin(second, 3000));
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(SaverWindowTest, PreviewFillsItsParentAndEndsWhenTheParentGoes) {
    PreviewParent parent(152, 112);
    SaverProcess saver("/p " + parent.handleText());
    HWND child = parent.waitForChild(10000);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(title(child), "Preview");
    LONG style = GetWindowLongA(child, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    RECT client = {}, parentClient = {};
    GetClientRect(child, &client);
    GetClientRect(parent.window(), &parentClient);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. Comparing
    // the two client areas keeps any frame of the parent out of the result.
    EXPECT_EQ(client.right, parentClient.right);
    EXPECT_EQ(client.bottom, parentClient.bottom);

    PostMessageA(child, WM_KEYDOWN, 'A', 0);
    PostMessageA(child, WM_LBUTTONDOWN, 0, 0);
    // Even releasing Escape, which ends the saver in its other modes, must leave the preview
    // running.
    PostMessageA(child, WM_KEYUP, VK_ESCAPE, 0);
    for (int i = 0; i < 10; ++i) PostMessageA(child, WM_MOUSEMOVE, 0, MAKELPARAM(i, i));
    EXPECT_FALSE(endsWithin(saver, 1000)) << "input ended the preview";

    // Windows destroys child windows along with their parent, and losing its window this way has
    // to end the saver's process with code 0.
    parent.destroy();
    EXPECT_TRUE(endsWithin(saver, 3000));
}

}  // namespace
