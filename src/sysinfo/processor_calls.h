#pragma once
// Filling a ProcessorInfo from the machine: its instructions and the scheduling
// calls go through processorCalls, which tests replace (the mechanism:
// common/system_calls.h), the clock readings and the sleep through clockCalls.

#include <windows.h>

#include <cstdint>

#include "sysinfo/processor_info.h"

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

// Whether the processor lets the ID flag of EFLAGS change, that is, has CPUID.
bool hasCpuid();
// Measures over the given time at raised priority on the first processor and
// stores the result in info.clockHz (0 without CPUID, time-stamp or performance
// counter). False when an instruction was refused.
bool measureClock(ProcessorInfo& info, uint32_t milliseconds);
// Reads the signature and names the processor. False when CPUID was refused.
bool identify(ProcessorInfo& info);
// "name clock MHz". False when the processor or the system refuses CPUID or
// RDTSC; the description is then not written.
bool describe(ProcessorInfo& info, ByteString& description);
