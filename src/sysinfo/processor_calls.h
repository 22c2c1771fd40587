#pragma once
// The processor instructions and the scheduling calls behind ProcessorInfo,
// replaceable by tests that need a processor that refuses or a call to watch.
// The clock readings and the sleep go through clockFunctions (host/frame_timer.h).

#include <windows.h>

#include <cstdint>

#include "sysinfo/processor_info.h"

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
