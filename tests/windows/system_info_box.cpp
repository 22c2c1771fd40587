/*
 * Inspects a modal box from inside its own message loop. watchSystemInfo starts a thread timer and
 * calls open, which blocks while the box is up; the box's loop then dispatches the ticks to
 * readAndClose on the same thread. That callback finds the box by its title, fills the record
 * through the watching pointer and presses the button, which lets open return.
 */
#include "system_info_box.h"
#include "common/resource_ids.h"

#include "sysinfo/system_info_dialog.h"

namespace {

// A timer callback gets no pointer of ours, so the record is passed here; it is set only while
// watchSystemInfo runs.
SeenSystemInfo* watching = nullptr;
DWORD shownAt = 0;  // when the box was first seen visible

int lineTop(HWND edit, int line) {
    LRESULT character = SendMessageA(edit, EM_LINEINDEX, WPARAM(line), 0);
    // The signed short keeps a line scrolled above the view negative.
    return short(HIWORD(SendMessageA(edit, EM_POSFROMCHAR, WPARAM(character), 0)));
}

// The last line with text (the text ends in CR LF).
int lastLine(HWND edit) { return int(SendMessageA(edit, EM_GETLINECOUNT, 0, 0)) - 2; }

int lineHeight(HWND edit) {
    // The average over all lines; fewer than two give 0, which also avoids dividing by zero.
    return lastLine(edit) < 1 ? 0 : (lineTop(edit, lastLine(edit)) - lineTop(edit, 0)) / lastLine(edit);
}

// Checks the first line and the last line with text.
bool wholeTextInView(HWND edit) {
    if (lastLine(edit) < 1 || SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0) != 0) return false;
    RECT view = {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&view));
    const int first = lineTop(edit, 0), last = lineTop(edit, lastLine(edit));
    return first >= view.top && lineHeight(edit) > 0 && last + lineHeight(edit) <= view.bottom;
}

BOOL CALLBACK findSystemInfo(HWND window, LPARAM) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::string(title) != "System Info") return TRUE;
    watching->dialog = window;
    return FALSE;
}

void CALLBACK readAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    SeenSystemInfo& seen = *watching;
    EnumThreadWindows(GetCurrentThreadId(), findSystemInfo, 0);
    if (seen.dialog == nullptr || !IsWindowVisible(seen.dialog)) return;
    // The display shows a new window some time after it is made visible, while
    // the box's modal loop runs.
    if (shownAt == 0) shownAt = GetTickCount();
    if (GetTickCount() - shownAt < 200) return;
    // Stopped before reading, so that no later tick repeats the reading.
    KillTimer(nullptr, timer);
    seen.owner = GetWindow(seen.dialog, GW_OWNER);
    HWND edit = GetDlgItem(seen.dialog, IDC_SYSTEM_REPORT);
    char text[4096] = {};
    GetWindowTextA(edit, text, sizeof text);
    seen.text = text;
    seen.editStyle = GetWindowLongPtrA(edit, GWL_STYLE);
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&seen.selectionStart),
                 reinterpret_cast<LPARAM>(&seen.selectionEnd));
    seen.focusOnText = GetFocus() == edit;
    seen.wholeTextInView = wholeTextInView(edit);
    seen.lineHeight = lineHeight(edit);
    seen.shot = captureWindow(seen.dialog);
    char label[32] = {};
    GetDlgItemTextA(seen.dialog, IDOK, label, sizeof label);
    seen.closeLabel = label;
    SendMessageA(GetDlgItem(seen.dialog, IDOK), BM_CLICK, 0, 0);
}

}  // namespace

SeenSystemInfo watchSystemInfo(const std::function<void()>& open) {
    SeenSystemInfo seen;
    watching = &seen;
    shownAt = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, readAndClose);
    open();
    // Needed when no box came: a later tick would go through a null watching.
    KillTimer(nullptr, timer);
    watching = nullptr;
    return seen;
}
