#pragma once
// ProcessorInfo: the processor's name from its CPUID signature and its clock,
// counted in time-stamp ticks against the performance counter. Created fresh for
// each description.

#include <cstdint>

#include "common/byte_string.h"

struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

class ProcessorInfo {
public:
    // "name clock MHz". False when the processor or the system refuses CPUID or
    // RDTSC; the description is then not written.
    bool describe(ByteString& description);
    // Measures over the given time at raised priority on the first processor and
    // stores the result in clockHz (0 without CPUID, time-stamp or performance
    // counter). False when an instruction was refused.
    bool measureClock(uint32_t milliseconds);
    // Reads the signature and names the processor. False when CPUID was refused.
    bool identify();
    // The naming itself, from the registers of CPUID leaves 0 and 1.
    void identifyFrom(const CpuidRegisters& leaf0, const CpuidRegisters& leaf1);

    int64_t clockHz = 0;
    char name[128] = {};
    char vendor[12] = {};
    uint32_t family = 0;
    uint32_t model = 0;
    uint32_t processorType = 0;
    uint32_t brandIndex = 0;
};

// Whether the processor lets the ID flag of EFLAGS change, that is, has CPUID.
bool hasCpuid();

// Ticks elapsed over the seconds that counterTicks / frequency make, truncated;
// 0 when the counter did not advance.
int64_t clockFromTicks(uint64_t timeStampTicks, int64_t counterTicks, int64_t frequency);

// "%s %.0f MHz" of the name and the clock.
ByteString processorDescription(const char* name, int64_t clockHz);
