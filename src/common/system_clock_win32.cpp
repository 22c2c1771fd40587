#include "common/system_calls.h"

namespace {

bool readFrequency(int64_t* frequency) {
    LARGE_INTEGER value;
    if (!QueryPerformanceFrequency(&value)) return false;
    *frequency = value.QuadPart;
    return true;
}

bool readCounter(int64_t* count) {
    LARGE_INTEGER value;
    if (!QueryPerformanceCounter(&value)) return false;
    *count = value.QuadPart;
    return true;
}

uint32_t readTickCount() { return GetTickCount(); }

void sleep(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace

ClockCalls clockCalls = {readFrequency, readCounter, readTickCount, sleep};
