// The guard around the processor identification instructions, given exceptions
// as the system hands them to its handler.

#include <gtest/gtest.h>

#include "sysinfo/instruction_guard.h"

namespace {

// Gives a reference, so that a test can set the saved instruction pointer before the handler runs
// and read what the handler made of it.
uintptr_t& instructionPointer(CONTEXT& context) {
#if defined(__x86_64__)
    return reinterpret_cast<uintptr_t&>(context.Rip);
#else
    return reinterpret_cast<uintptr_t&>(context.Eip);
#endif
}

TEST(InstructionGuard, ResumesAfterTheGuardedInstructionOnlyWhenItIsRefused) {
    // Both arrays hold the same bytes at different addresses, so a handler that recognised the
    // instruction by its bytes alone would fail the "illegal elsewhere" case. Neither is executed.
    static const unsigned char guarded[2] = {0x0F, 0xA2};    // CPUID
    static const unsigned char elsewhere[2] = {0x0F, 0xA2};  // a CPUID that is not guarded
    // Lies in the lowest part of the address space, which Windows leaves unmapped.
    const void* unmapped = reinterpret_cast<const void*>(0x10);
    struct Case {
        const char* what;
        DWORD code;
        const void* address;
        bool resumed;
    };
    const Case cases[] = {
        {"illegal", EXCEPTION_ILLEGAL_INSTRUCTION, guarded, true},
        {"privileged", EXCEPTION_PRIV_INSTRUCTION, guarded, true},
        {"an access violation at the instruction", EXCEPTION_ACCESS_VIOLATION, guarded, false},
        {"illegal elsewhere", EXCEPTION_ILLEGAL_INSTRUCTION, elsewhere, false},
        // Reading the code there would fault again inside the handler.
        {"executing unmapped memory", EXCEPTION_ACCESS_VIOLATION, unmapped, false},
        {"illegal at unmapped memory", EXCEPTION_ILLEGAL_INSTRUCTION, unmapped, false},
    };
    for (const Case& c : cases) {
        // A new guard for each case, so that refused() cannot carry over from the one before.
        InstructionGuard guard;
        guard.instruction = guarded;
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = c.code;
        record.ExceptionAddress = const_cast<void*>(c.address);
        CONTEXT context = {};
        instructionPointer(context) = uintptr_t(c.address);
        EXCEPTION_POINTERS pointers = {&record, &context};
        LONG answer = InstructionGuard::handle(&pointers);
        EXPECT_EQ(answer, c.resumed ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH) << c.what;
        // The guarded instruction is two bytes long, so resuming after it adds 2; otherwise the
        // pointer must stay as it was for the next handler.
        EXPECT_EQ(instructionPointer(context), uintptr_t(c.address) + (c.resumed ? 2 : 0)) << c.what;
        EXPECT_EQ(guard.refused(), c.resumed) << c.what;
    }
}

}  // namespace
