#include "config/dialog_tools.h"

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/window_dpi.h"
#include "config/common_dialog_calls.h"
#include "config/config_calls.h"

CommonDialogCalls commonDialogCalls = {ChooseColorA, GetOpenFileNameA};

namespace {

constexpr DWORD enableTabTexture = 6;  // ETDT_ENABLETAB

void fitTooltipWidth(HWND tooltip, HWND page) {
    SendMessageA(tooltip, TTM_SETMAXTIPWIDTH, 0, scaledForDpi(300, windowDpi(page)));
}

// The tooltip's record of a control, over the control's whole client area.
TTTOOLINFOA toolOf(HWND control, int controlId) {
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = control;
    tool.uId = UINT_PTR(controlId);
    GetClientRect(control, &tool.rect);
    return tool;
}

}  // namespace

void applyThemeTexture(HWND window) {
    if (configOptionalCalls.EnableThemeDialogTexture != nullptr)
        configOptionalCalls.EnableThemeDialogTexture(window, enableTabTexture);
}

HWND attachTooltip(HWND page, int controlId, const char* text) {
    INITCOMMONCONTROLSEX classes = {8, 0xFF};
    InitCommonControlsEx(&classes);
    HWND control = GetDlgItem(page, controlId);
    if (control == nullptr) return nullptr;
    HWND tooltip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "Tooltip", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr, nullptr, nullptr);
    SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    fitTooltipWidth(tooltip, page);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    TTTOOLINFOA tool = toolOf(control, controlId);
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tooltip));
    return tooltip;
}

void attachTooltips(HWND page, const TooltipText* tips, size_t count) {
    for (size_t index = 0; index < count; ++index) attachTooltip(page, tips[index].controlId, tips[index].text);
}

HWND tooltipOf(HWND control) { return reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_USERDATA)); }

void refreshTooltips(HWND page) {
    for (HWND control = GetWindow(page, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        HWND tooltip = tooltipOf(control);
        if (!IsWindow(tooltip)) continue;
        fitTooltipWidth(tooltip, page);
        TTTOOLINFOA tool = toolOf(control, GetDlgCtrlID(control));
        SendMessageA(tooltip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

bool chooseFile(HWND owner, const char* title, const char* filter, const char* initialFolder, char (&path)[MAX_PATH]) {
    // The dialog works on a copy: one that fails may leave its buffer changed (too
    // small a buffer gets the size it needed).
    char chosen[MAX_PATH];
    std::memcpy(chosen, path, sizeof chosen);
    OPENFILENAMEA request = {};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = initialFolder;
    request.lpstrTitle = title;
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!commonDialogCalls.getOpenFileName(&request)) return false;
    std::memcpy(path, chosen, sizeof chosen);
    return true;
}

void setCheck(HWND page, int controlId, int32_t value) {
    SendDlgItemMessageA(page, controlId, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

int32_t readCheck(HWND page, int controlId) {
    return SendDlgItemMessageA(page, controlId, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void setItemTextFormatted(HWND window, int controlId, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    SetDlgItemTextA(window, controlId, text);
}

bool isCursorOver(HWND control) {
    POINT cursor;
    RECT area;
    if (!GetCursorPos(&cursor) || !ScreenToClient(control, &cursor) || !GetClientRect(control, &area)) return false;
    return PtInRect(&area, cursor) != 0;
}

bool showHandCursorOver(HWND control) {
    if (!IsWindowVisible(control) || !isCursorOver(control)) return false;
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    if (GetCursor() != hand) SetCursor(hand);
    return true;
}

bool clickIfCursorOver(HWND dialog, int controlId) {
    HWND control = GetDlgItem(dialog, controlId);
    if (control == nullptr || !isCursorOver(control) || !IsWindowVisible(control)) return false;
    SendMessageA(dialog, WM_COMMAND, WPARAM(controlId), 0);
    return true;
}
