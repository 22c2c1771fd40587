#pragma once
// The process list's entry points, which an older Windows lacks: null there (the
// mechanism: common/system_calls.h).

#include <windows.h>

#include <tlhelp32.h>

struct MusicOptionalCalls {
    // KERNEL32 (Windows 95 and 2000).
    HANDLE(WINAPI* CreateToolhelp32Snapshot)(DWORD flags, DWORD processId);
    BOOL(WINAPI* Process32First)(HANDLE snapshot, PROCESSENTRY32* entry);
    BOOL(WINAPI* Process32Next)(HANDLE snapshot, PROCESSENTRY32* entry);
    // ntdll, where KERNEL32 has none of those.
    LONG(WINAPI* ZwQuerySystemInformation)(ULONG informationClass, PVOID buffer, ULONG length, PULONG returnLength);
};
extern MusicOptionalCalls musicOptionalCalls;
