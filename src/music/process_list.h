#pragma once
// Finding a running process by its image file name and ending it, politely first
// (WM_CLOSE to its top-level windows), by force after five seconds. The process
// list comes from the Toolhelp functions of KERNEL32 or, where those are missing,
// from the native system-information query of ntdll (both in musicOptionalCalls).

#include <windows.h>

#include "common/scoped_handles.h"

constexpr DWORD playerCloseWaitMs = 5000;

// The first process whose image file name matches without regard to case, opened
// with SYNCHRONIZE and PROCESS_TERMINATE, its id in *processId; empty when none
// matches, it cannot be opened, or the system offers neither list. On a match the
// id is stored even when the process cannot be opened.
ScopedKernelObject findProcess(const char* imageName, DWORD* processId);

// True when the process ended within the wait or was terminated.
bool closeProcess(const char* imageName);
