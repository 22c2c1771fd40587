#include "sysinfo/instruction_guard.h"

namespace {

// The guard that the handler answers for; one at a time, on the thread that made
// it. A vectored exception handler is given nothing of the caller's, so this is
// where it finds the guard.
InstructionGuard* activeGuard = nullptr;

}  // namespace

InstructionGuard::InstructionGuard() {
    activeGuard = this;
    handler_ = AddVectoredExceptionHandler(1, handle);
}

InstructionGuard::~InstructionGuard() {
    if (handler_ != nullptr) RemoveVectoredExceptionHandler(handler_);
    activeGuard = nullptr;
}

LONG CALLBACK InstructionGuard::handle(EXCEPTION_POINTERS* exception) {
    InstructionGuard* guard = activeGuard;
    if (guard == nullptr || GetCurrentThreadId() != guard->thread_) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    bool refusal =
        record.ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION || record.ExceptionCode == EXCEPTION_PRIV_INSTRUCTION;
    // Compared, never read: a fault may come from executing unmapped memory.
    if (!refusal || record.ExceptionAddress != guard->instruction) return EXCEPTION_CONTINUE_SEARCH;
    guard->refused_ = true;
#if defined(__x86_64__)
    exception->ContextRecord->Rip += 2;
#else
    exception->ContextRecord->Eip += 2;
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
}
