#pragma once
// Every table of system calls that the program reaches through pointers, so that
// tests can make the system answer otherwise: another Windows version, a display
// driver that refuses, a missing entry point, a clock that jumps, a dialog that a
// test answers instead of a user. Each table is a struct <Area>Calls with one
// instance <area>Calls; it starts as the real calls and is defined beside the code
// that uses it. Tests swap a table, or one entry, for a scope with Replaced
// (tests/windows/replaced.h).
//
// Two tables that the platform-free core reads are declared with it:
// ClockCalls (common/frame_timer.h), whose instance clockCalls is the Windows
// clock, and gridMemoryCalls (life/life_grid.h), the automaton's allocator.

#include <windows.h>

#include <GL/gl.h>
#include <commdlg.h>
#include <tlhelp32.h>
#include <vfw.h>

#include "common/byte_string.h"
#include "common/frame_timer.h"
#include "common/monitors.h"

struct CpuidRegisters;

// common/

// The performance counter, the tick count and Sleep.
extern ClockCalls clockCalls;

// Every message box the program shows.
struct MessageBoxCalls {
    int(WINAPI* show)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
};
extern MessageBoxCalls messageBoxCalls;

// The monitors of the desktop.
extern MonitorCalls monitorCalls;

// The Windows version, and the libraries loaded by a name kept encoded.
struct SystemCalls {
    BOOL(WINAPI* getVersion)(OSVERSIONINFOA* version);
    HMODULE (*loadLibrary)(const char* fileName);
};
extern SystemCalls systemCalls;

// Entry points that an older Windows lacks: null there. Each is named as the
// system names it, and filled from the list beside the code that calls it
// (the *_optional.def files), when the program starts.
struct OptionalCalls {
    // USER32 (Windows 2000): the fade-in.
    BOOL(WINAPI* SetLayeredWindowAttributes)(HWND window, COLORREF key, BYTE alpha, DWORD flags);
    // USER32 (Windows 10 1607): a window's own DPI.
    UINT(WINAPI* GetDpiForWindow)(HWND window);
    // uxtheme (Windows XP): the themed background of a tab page.
    HRESULT(WINAPI* EnableThemeDialogTexture)(HWND window, DWORD flags);
    // KERNEL32 (Windows 95 and 2000), and ntdll where those are missing: the process list.
    HANDLE(WINAPI* CreateToolhelp32Snapshot)(DWORD flags, DWORD processId);
    BOOL(WINAPI* Process32First)(HANDLE snapshot, PROCESSENTRY32* entry);
    BOOL(WINAPI* Process32Next)(HANDLE snapshot, PROCESSENTRY32* entry);
    LONG(WINAPI* ZwQuerySystemInformation)(ULONG informationClass, PVOID buffer, ULONG length, PULONG returnLength);
    // KERNEL32 (Vista; the high-resolution flag Windows 10 1803): the main loop's waits.
    HANDLE(WINAPI* CreateWaitableTimerExW)(LPSECURITY_ATTRIBUTES attributes, LPCWSTR name, DWORD flags, DWORD access);
    // USER32 (Vista): news of the power source and of battery saver.
    HPOWERNOTIFY(WINAPI* RegisterPowerSettingNotification)(HANDLE recipient, LPCGUID setting, DWORD flags);
    BOOL(WINAPI* UnregisterPowerSettingNotification)(HPOWERNOTIFY notification);
};
extern OptionalCalls optionalCalls;

// graphics/

// Pixel formats, rendering contexts and presenting a frame.
struct GlContextCalls {
    int(WINAPI* describePixelFormat)(HDC dc, int index, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
    int(WINAPI* choosePixelFormat)(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
    BOOL(WINAPI* setPixelFormat)(HDC dc, int index, const PIXELFORMATDESCRIPTOR* descriptor);
    HGLRC(WINAPI* createContext)(HDC dc);
    BOOL(WINAPI* makeCurrent)(HDC dc, HGLRC context);
    BOOL(WINAPI* deleteContext)(HGLRC context);
    BOOL(WINAPI* swapBuffers)(HDC dc);
    // Extension entry points of the current context, and the display's refresh rate.
    PROC(WINAPI* getProcAddress)(LPCSTR name);
    int(WINAPI* getDeviceCaps)(HDC dc, int index);
};
extern GlContextCalls glContextCalls;

// The maximum texture size and the debugger output.
struct RenderDeviceCalls {
    void(WINAPI* getIntegerv)(GLenum name, GLint* value);
    void(WINAPI* outputDebugString)(LPCSTR text);
};
extern RenderDeviceCalls renderDeviceCalls;

// sysinfo/

// The processor's instructions and the scheduling calls around the clock
// measurement.
struct ProcessorCalls {
    bool (*hasCpuid)();
    // False when the processor or the system refused the instruction.
    bool (*cpuid)(uint32_t leaf, CpuidRegisters* registers);
    bool (*readTimeStamp)(uint64_t* ticks);
    DWORD(WINAPI* getPriorityClass)(HANDLE process);
    BOOL(WINAPI* setPriorityClass)(HANDLE process, DWORD priorityClass);
    int(WINAPI* getThreadPriority)(HANDLE thread);
    BOOL(WINAPI* setThreadPriority)(HANDLE thread, int priority);
    BOOL(WINAPI* getProcessAffinityMask)(HANDLE process, PDWORD_PTR processMask, PDWORD_PTR systemMask);
    BOOL(WINAPI* setProcessAffinityMask)(HANDLE process, DWORD_PTR mask);
};
extern ProcessorCalls processorCalls;

// The system report that the settings dialog shows and checks.
struct SystemReportCalls {
    ByteString (*buildReport)(HWND window);
};
extern SystemReportCalls systemReportCalls;

// host/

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

// config/

// The colour and file dialogs of the settings pages.
struct CommonDialogCalls {
    BOOL(WINAPI* chooseColor)(CHOOSECOLORA* request);
    BOOL(WINAPI* getOpenFileName)(OPENFILENAMEA* request);
};
extern CommonDialogCalls commonDialogCalls;

// The display driver's modes, as the screen options page lists them.
struct DisplayModeCalls {
    BOOL(WINAPI* enumDisplaySettings)(LPCSTR device, DWORD modeNumber, DEVMODEA* mode);
};
extern DisplayModeCalls displayModeCalls;

// life/

// The local time and its date and time texts.
struct DateTimeCalls {
    void(WINAPI* getLocalTime)(SYSTEMTIME* time);
    int(WINAPI* getDateFormat)(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size);
    int(WINAPI* getTimeFormat)(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR text, int size);
};
extern DateTimeCalls dateTimeCalls;

// music/

// Where the music goes: the shell or an MCI window.
struct MusicCalls {
    HINSTANCE(WINAPI* shellExecute)
    (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand);
    HWND(VFWAPIV* createMciWindow)(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
};
extern MusicCalls musicCalls;
