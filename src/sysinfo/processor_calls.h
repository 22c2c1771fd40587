#pragma once
// Filling a ProcessorInfo from the machine: its instructions and the scheduling
// calls go through processorCalls, the clock readings and the sleep through
// clockCalls (common/system_calls.h).

#include <windows.h>

#include <cstdint>

#include "sysinfo/processor_info.h"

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
