/*
 * Runs CPUID and RDTSC and measures the clock by comparing time-stamp ticks with the performance
 * counter across a sleep. describe calls measureClock, then identify, and both reach the
 * instructions through the processorCalls table. An InstructionGuard around each instruction tells
 * whether it was refused, and that refusal travels up as false. A processor that lacks a feature
 * is no failure: the functions return true and leave the clock at 0 or the name as it was.
 */
#include "common/system_calls.h"
#include "sysinfo/instruction_guard.h"
#include "sysinfo/processor_calls.h"

namespace {

// Stores the address of the instruction labelled 1 in the guard's field before
// that instruction runs (operands "here", a scratch register, and "at").
#if defined(__x86_64__)
#define STORE_INSTRUCTION_ADDRESS "leaq 1f(%%rip), %[here]\n\tmovq %[here], %[at]\n\t"
#else
// 32-bit code has no instruction-relative addressing, so the label's absolute address is loaded
// instead.
#define STORE_INSTRUCTION_ADDRESS "leal 1f, %[here]\n\tmovl %[here], %[at]\n\t"
#endif

// Flips bit 21 of the flags, writes them, reads them back and then restores the original. If the
// bit held, as in 0x246 becoming 0x200246, the XOR leaves 0x200000; if the processor ignored the
// write, it leaves 0.
bool flagsLetIdBitChange() {
    uintptr_t changed, original;
#if defined(__x86_64__)
    asm volatile(
        "pushfq\n\tpopq %0\n\tmovq %0, %1\n\txorq $0x200000, %0\n\tpushq %0\n\tpopfq\n\t"
        "pushfq\n\tpopq %0\n\tpushq %1\n\tpopfq"
        : "=&r"(changed), "=&r"(original)
        :
        : "cc");
#else
    asm volatile(
        "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %0\n\tpushl %0\n\tpopfl\n\t"
        "pushfl\n\tpopl %0\n\tpushl %1\n\tpopfl"
        : "=&r"(changed), "=&r"(original)
        :
        : "cc");
#endif
    return ((changed ^ original) & 0x200000) != 0;
}

// The registers are written even when the instruction was refused, so their contents count only if
// this returns true. ECX goes in as 0, which selects the first subleaf on leaves that have
// several.
bool runCpuid(uint32_t leaf, CpuidRegisters* registers) {
    InstructionGuard guard;
    const void* here;
    // The scratch operand is marked early-clobber because it is written while the address behind
    // "at" is still needed; sharing a register would send the store to the wrong place.
    asm volatile(STORE_INSTRUCTION_ADDRESS "1: cpuid"
                 : "=a"(registers->eax), "=b"(registers->ebx), "=c"(registers->ecx),
                   "=d"(registers->edx), [here] "=&r"(here), [at] "=m"(guard.instruction)
                 : "a"(leaf), "c"(0)
                 : "memory");
    return !guard.refused();
}

bool readTimeStampCounter(uint64_t* ticks) {
    InstructionGuard guard;
    const void* here;
    uint32_t low = 0, high = 0;
    asm volatile(STORE_INSTRUCTION_ADDRESS "1: rdtsc"
                 : "=a"(low), "=d"(high), [here] "=&r"(here), [at] "=m"(guard.instruction)
                 :
                 : "memory");
    *ticks = (uint64_t(high) << 32) | low;
    return !guard.refused();
}

// The priorities and the affinity saved before the measurement. Whatever could not
// be read is neither raised nor restored.
class RaisedPriority {
public:
    // Reads all three settings before changing any, so that the saved values are the original
    // ones. Mask 1 keeps both readings on one processor, since time-stamp counters of different
    // processors need not agree. Class and affinity apply to the whole process, not just this
    // thread.
    RaisedPriority() {
        priorityClass_ = processorCalls.getPriorityClass(process_);
        threadPriority_ = processorCalls.getThreadPriority(thread_);
        DWORD_PTR systemMask = 0;
        affinityKnown_ = processorCalls.getProcessAffinityMask(process_, &affinity_, &systemMask) != FALSE;
        if (priorityClass_ != 0) processorCalls.setPriorityClass(process_, REALTIME_PRIORITY_CLASS);
        if (threadPriority_ != THREAD_PRIORITY_ERROR_RETURN)
            processorCalls.setThreadPriority(thread_, THREAD_PRIORITY_TIME_CRITICAL);
        if (affinityKnown_) processorCalls.setProcessAffinityMask(process_, 1);
    }
    // Undoes the changes in reverse order, using the same conditions as the constructor.
    ~RaisedPriority() {
        if (affinityKnown_) processorCalls.setProcessAffinityMask(process_, affinity_);
        if (threadPriority_ != THREAD_PRIORITY_ERROR_RETURN) processorCalls.setThreadPriority(thread_, threadPriority_);
        if (priorityClass_ != 0) processorCalls.setPriorityClass(process_, priorityClass_);
    }
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;

private:
    HANDLE process_ = GetCurrentProcess();
    HANDLE thread_ = GetCurrentThread();
    DWORD priorityClass_ = 0;
    int threadPriority_ = THREAD_PRIORITY_ERROR_RETURN;
    DWORD_PTR affinity_ = 0;
    bool affinityKnown_ = false;
};

struct ClockReading {
    int64_t count = 0;
    uint64_t ticks = 0;
};

// The performance counter first, then the time-stamp counter. False only when the
// time-stamp instruction was refused; a failed counter read clears countRead.
bool takeReading(ClockReading& reading, bool& countRead) {
    // The counter call stands left of && so that it runs even after an earlier failure; once
    // false, countRead stays false.
    countRead = clockCalls.readCounter(&reading.count) && countRead;
    return processorCalls.readTimeStamp(&reading.ticks);
}

// The EDX bit of CPUID leaf 1 that announces RDTSC.
constexpr uint32_t timeStampCounterPresent = 0x10;

}  // namespace

// Filled by position, so the order must match the fields of ProcessorCalls.
ProcessorCalls processorCalls = {flagsLetIdBitChange,   runCpuid,          readTimeStampCounter, GetPriorityClass,
                                 SetPriorityClass,      GetThreadPriority, SetThreadPriority,    GetProcessAffinityMask,
                                 SetProcessAffinityMask};

bool hasCpuid() { return processorCalls.hasCpuid(); }

bool measureClock(ProcessorInfo& info, uint32_t milliseconds) {
    info.clockHz = 0;
    if (!hasCpuid()) return true;
    CpuidRegisters features;
    if (!processorCalls.cpuid(1, &features)) return false;
    int64_t frequency = 0;
    if ((features.edx & timeStampCounterPresent) == 0 || !clockCalls.readFrequency(&frequency)) return true;

    ClockReading start, end;
    bool countsRead = true;
    bool instructionsRan;
    {
        RaisedPriority raised;
        // CPUID is a serializing instruction: earlier work finishes before the first reading is
        // taken. The feature bits it overwrites have already been tested.
        instructionsRan = processorCalls.cpuid(1, &features) && takeReading(start, countsRead);
        if (instructionsRan) {
            // The sleep need not be exact, because the counter measures how long it really took.
            clockCalls.sleep(milliseconds);
            instructionsRan = takeReading(end, countsRead);
        }
    }
    // The block above has ended, so the priorities and affinity are already restored on either
    // return.
    if (!instructionsRan) return false;
    if (countsRead) info.clockHz = clockFromTicks(end.ticks - start.ticks, end.count - start.count, frequency);
    return true;
}

bool identify(ProcessorInfo& info) {
    if (!hasCpuid()) return true;
    CpuidRegisters leaf0, leaf1;
    if (!processorCalls.cpuid(0, &leaf0) || !processorCalls.cpuid(1, &leaf1)) return false;
    info.identifyFrom(leaf0, leaf1);
    return true;
}

// Measuring comes first, and a refusal there skips the naming. The caller's thread is held up by
// the 50 millisecond sleep.
bool describe(ProcessorInfo& info, ByteString& description) {
    if (!measureClock(info, 50) || !identify(info)) return false;
    description = processorDescription(info.name, info.clockHz);
    return true;
}
