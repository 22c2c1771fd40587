#pragma once
// ProcessorInfo: the processor's name from its CPUID signature and its clock,
// counted in time-stamp ticks against the performance counter. Created fresh for
// each description; the Windows layer fills it from the machine.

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
    // Names the processor from the registers of CPUID leaves 0 and 1.
    void identifyFrom(const CpuidRegisters& leaf0, const CpuidRegisters& leaf1);

    int64_t clockHz = 0;
    char name[128] = {};
    char vendor[12] = {};
    uint32_t family = 0;
    uint32_t model = 0;
    uint32_t processorType = 0;
    uint32_t brandIndex = 0;
};

// Ticks elapsed over the seconds that counterTicks / frequency make, truncated;
// 0 when the counter did not advance.
int64_t clockFromTicks(uint64_t timeStampTicks, int64_t counterTicks, int64_t frequency);

// "%s %.0f MHz" of the name and the clock.
ByteString processorDescription(const char* name, int64_t clockHz);
