#pragma once
// The settings dialog's tables of system calls (the mechanism:
// common/system_calls.h); the colour and file dialogs have their own
// (config/common_dialog_calls.h).

#include <windows.h>

// The display driver's modes, as the screen options page lists them.
struct DisplayModeCalls {
    BOOL(WINAPI* enumDisplaySettings)(LPCSTR device, DWORD modeNumber, DEVMODEA* mode);
};
extern DisplayModeCalls displayModeCalls;

// The entry points of the settings dialog that an older Windows lacks: null there.
struct ConfigOptionalCalls {
    // uxtheme (Windows XP): the themed background of a tab page.
    HRESULT(WINAPI* EnableThemeDialogTexture)(HWND window, DWORD flags);
};
extern ConfigOptionalCalls configOptionalCalls;
