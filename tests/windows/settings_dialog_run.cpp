/*
 * Runs the settings dialog modally and acts on it from a timer, since the call that opens it does
 * not return until it closes. run publishes its arguments through the driving pointer, the
 * dialog's message loop dispatches the timer to driveOnce, and that calls the test's function once
 * the pages stand. One run at a time is possible, as the pointer is shared. The other methods send
 * messages to the controls, so their effect is complete when they return.
 */
#include "settings_dialog_run.h"

#include <commctrl.h>

namespace {

struct Driving {
    SettingsDialogRun* run;
    const std::function<void()>* drive;
    int closeWith;
    DWORD started;
};
Driving* driving = nullptr;

void CALLBACK driveOnce(HWND, UINT, UINT_PTR timer, DWORD) {
    SettingsDialogRun& run = *driving->run;
    HWND dialog = run.dialog();
    const bool built = run.pages().pageCount == pageCount && IsWindowVisible(dialog);
    // Not built yet: the timer stays on and looks again about 20 ms later. After 10 seconds the
    // dialog is ended with -2, so a test fails instead of hanging.
    if (!built) {
        if (GetTickCount() - driving->started > 10000 && IsWindow(dialog)) {
            KillTimer(nullptr, timer);
            EndDialog(dialog, -2);
        }
        return;
    }
    // Stopped before the test's function runs: that may open boxes with message loops of their
    // own, which would dispatch the timer again and drive twice.
    KillTimer(nullptr, timer);
    (*driving->drive)();
    if (driving->closeWith != 0) SendMessageA(GetDlgItem(dialog, driving->closeWith), BM_CLICK, 0, 0);
}

}  // namespace

SettingsDialogRun::SettingsDialogRun()
    : saver(GetModuleHandleA(nullptr), CommandLine{}),
      dialog_(GetModuleHandleA(nullptr), saver.settings, saver.effect.pages()) {}

SettingsDialogRun::~SettingsDialogRun() = default;

INT_PTR SettingsDialogRun::run(const std::function<void()>& drive, int closeWith, HWND owner) {
    Driving state = {this, &drive, closeWith, GetTickCount()};
    driving = &state;
    SetTimer(nullptr, 0, 20, driveOnce);
    INT_PTR result = saver.configure(dialog_, owner);
    driving = nullptr;
    return result;
}

void SettingsDialogRun::clickTab(int index) const {
    HWND tabs = pages().tabControl;
    RECT item = {};
    SendMessageA(tabs, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    LPARAM centre = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // A real click makes the tab control notify its parent, which TCM_SETCURSEL would not.
    SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageA(tabs, WM_LBUTTONUP, 0, centre);
}

void SettingsDialogRun::click(int pageIndex, int controlId) const {
    SendMessageA(control(pageIndex, controlId), BM_CLICK, 0, 0);
}

void SettingsDialogRun::chooseEntry(int pageIndex, int controlId, int entry) const {
    HWND list = control(pageIndex, controlId);
    SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
    // CB_SETCURSEL changes the list silently, so the notification that a user's choice causes is
    // sent by hand.
    SendMessageA(page(pageIndex), WM_COMMAND, MAKEWPARAM(controlId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void SettingsDialogRun::pressKey(int pageIndex, int controlId, WPARAM key) const {
    HWND target = control(pageIndex, controlId);
    SendMessageA(target, WM_KEYDOWN, key, 0);
    SendMessageA(target, WM_KEYUP, key, 0);
}

std::string SettingsDialogRun::text(HWND window) const {
    char buffer[1024] = "";
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::vector<std::string> SettingsDialogRun::entries(int pageIndex, int controlId) const {
    std::vector<std::string> result;
    HWND list = control(pageIndex, controlId);
    LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char buffer[256] = "";
        SendMessageA(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        result.push_back(buffer);
    }
    return result;
}

int SettingsDialogRun::selection(int pageIndex, int controlId) const {
    return int(SendMessageA(control(pageIndex, controlId), CB_GETCURSEL, 0, 0));
}

bool SettingsDialogRun::checked(int pageIndex, int controlId) const {
    return SendMessageA(control(pageIndex, controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int SettingsDialogRun::sliderPosition(int pageIndex, int controlId) const {
    return int(SendMessageA(control(pageIndex, controlId), TBM_GETPOS, 0, 0));
}
