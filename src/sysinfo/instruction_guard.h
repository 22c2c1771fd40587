#pragma once
// A processor or system may refuse CPUID or RDTSC (the time-stamp instruction can
// be reserved to the kernel). While a guard lives, the system's report that the
// guarded instruction is illegal or privileged becomes refused() and the thread
// resumes after the two-byte instruction. Any other exception, there or anywhere
// else, goes on to the usual handling.

#include <windows.h>

class InstructionGuard {
public:
    InstructionGuard();
    ~InstructionGuard();
    InstructionGuard(const InstructionGuard&) = delete;
    InstructionGuard& operator=(const InstructionGuard&) = delete;

    bool refused() const { return refused_; }

    // Where the guarded instruction is; the code around it stores this just
    // before the instruction runs.
    const void* instruction = nullptr;

    // What the guard installs as a vectored exception handler.
    static LONG CALLBACK handle(EXCEPTION_POINTERS* exception);

private:
    DWORD thread_ = GetCurrentThreadId();
    bool refused_ = false;
    PVOID handler_ = nullptr;
};
