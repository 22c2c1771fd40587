#pragma once
// The host's tables of system calls (the mechanism: common/system_calls.h).

#include <windows.h>

// The main loop's waits: a waitable timer, the wait that also ends on messages,
// and the system timer's resolution (host/frame_waiter.h).
struct PacingCalls {
    BOOL(WINAPI* setWaitableTimer)
    (HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE routine, LPVOID argument, BOOL resume);
    DWORD(WINAPI* waitForMessages)(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags);
    UINT(WINAPI* beginTimerPeriod)(UINT milliseconds);
    UINT(WINAPI* endTimerPeriod)(UINT milliseconds);
};
extern PacingCalls pacingCalls;

// Whether the computer runs on battery, and battery saver.
struct PowerCalls {
    BOOL(WINAPI* getSystemPowerStatus)(SYSTEM_POWER_STATUS* status);
};
extern PowerCalls powerCalls;

// The entry points of the host that an older Windows lacks: null there.
struct HostOptionalCalls {
    // USER32 (Windows 2000): the fade-in.
    BOOL(WINAPI* SetLayeredWindowAttributes)(HWND window, COLORREF key, BYTE alpha, DWORD flags);
    // KERNEL32 (Vista; the high-resolution flag Windows 10 1803): the main loop's waits.
    HANDLE(WINAPI* CreateWaitableTimerExW)(LPSECURITY_ATTRIBUTES attributes, LPCWSTR name, DWORD flags, DWORD access);
    // USER32 (Vista): news of the power source and of battery saver.
    HPOWERNOTIFY(WINAPI* RegisterPowerSettingNotification)(HANDLE recipient, LPCGUID setting, DWORD flags);
    BOOL(WINAPI* UnregisterPowerSettingNotification)(HPOWERNOTIFY notification);
};
extern HostOptionalCalls hostOptionalCalls;
