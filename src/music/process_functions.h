#pragma once
// ProcessFunctions: finds a running process by its image file name and ends it,
// politely first (WM_CLOSE to its top-level windows), by force after five seconds.
// The process list comes from the Toolhelp functions of Kernel32 or, where those
// are missing, from the native system-information query of ntdll. Every entry is
// looked up at run time; use load, then one findProcess or closeProcess, then unload.

#include <windows.h>

#include <tlhelp32.h>

#include "common/scoped_handles.h"

constexpr DWORD playerCloseWaitMs = 5000;

// The table that load fills: two module handles and seven entry points.
struct ProcessEntries {
    using SnapshotEntry = HANDLE(WINAPI*)(DWORD flags, DWORD processId);
    using ProcessWalkEntry = BOOL(WINAPI*)(HANDLE snapshot, PROCESSENTRY32* entry);
    using SystemQueryEntry = LONG(WINAPI*)(ULONG informationClass, PVOID buffer, ULONG length, PULONG returnLength);

    ScopedLibrary kernel32;
    ScopedLibrary ntdll;
    SnapshotEntry createToolhelp32Snapshot = nullptr;
    ProcessWalkEntry process32First = nullptr;
    ProcessWalkEntry process32Next = nullptr;
    SystemQueryEntry zwQuerySystemInformation = nullptr;
    HANDLE(WINAPI* getProcessHeap)() = nullptr;
    LPVOID(WINAPI* heapAlloc)(HANDLE heap, DWORD flags, SIZE_T size) = nullptr;
    BOOL(WINAPI* heapFree)(HANDLE heap, DWORD flags, LPVOID memory) = nullptr;
};

class ProcessFunctions : public ProcessEntries {
public:
    ProcessFunctions() = default;
    ~ProcessFunctions() { unload(); }
    ProcessFunctions(const ProcessFunctions&) = delete;
    ProcessFunctions& operator=(const ProcessFunctions&) = delete;

    void load();
    void unload();
    // A handle with SYNCHRONIZE and PROCESS_TERMINATE for the first process whose
    // image file name matches without regard to case, its id in *processId; null
    // when none matches, it cannot be opened, or no route is available. On a match
    // the id is stored even when the process cannot be opened.
    HANDLE findProcess(const char* imageName, DWORD* processId);
    // True when the process ended within the wait or was terminated.
    bool closeProcess(const char* imageName);

private:
    bool findWithToolhelp(const char* imageName, DWORD* processId);
    bool findNatively(const char* imageName, DWORD* processId);
};

// How load finds each entry in its module; tests hide entries to force a route.
extern FARPROC(WINAPI* lookUpProcessEntry)(HMODULE module, LPCSTR name);
