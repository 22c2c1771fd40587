// The main loop's waits: on the high-resolution timer where Windows has one,
// else on whole milliseconds with the timer resolution held for the waiter's
// life; either way a message ends the wait.

#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>

#include <cmath>
#include <vector>

#include "host/frame_waiter.h"
#include "host/host_calls.h"
#include "replaced.h"

namespace {

struct Recorded {
    std::vector<LONGLONG> timerDues;
    std::vector<DWORD> handleCounts;
    std::vector<DWORD> timeouts;
    std::vector<UINT> periodsBegun;
    std::vector<UINT> periodsEnded;
};
// Global because the replaced calls are plain functions with no argument to carry a pointer to the
// test.
Recorded recorded;

BOOL WINAPI recordTimer(HANDLE, const LARGE_INTEGER* due, LONG, PTIMERAPCROUTINE, LPVOID, BOOL) {
    recorded.timerDues.push_back(due->QuadPart);
    return TRUE;
}
// Returns at once. One handle counts as signalled and none as a timeout, so either way the waiter
// sees its time run out; a message would be WAIT_OBJECT_0 + count.
DWORD WINAPI recordWait(DWORD count, const HANDLE*, DWORD milliseconds, DWORD, DWORD) {
    recorded.handleCounts.push_back(count);
    recorded.timeouts.push_back(milliseconds);
    return count == 0 ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}
UINT WINAPI recordBegin(UINT period) {
    recorded.periodsBegun.push_back(period);
    return TIMERR_NOERROR;
}
UINT WINAPI recordEnd(UINT period) {
    recorded.periodsEnded.push_back(period);
    return TIMERR_NOERROR;
}
HANDLE WINAPI refuseHighResolution(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD) {
    SetLastError(ERROR_INVALID_PARAMETER);  // Windows 10 before 1803
    return nullptr;
}

class FrameWaiterTest : public testing::Test {
protected:
    void SetUp() override {
        recorded = Recorded();
        // Members are constructed before SetUp runs, so both Replaced objects see the real calls
        // before this overwrites them.
        pacingCalls = {recordTimer, recordWait, recordBegin, recordEnd};
    }
    Replaced<PacingCalls> pacing_{pacingCalls};
    Replaced<HostOptionalCalls> optional_{hostOptionalCalls};
};

TEST_F(FrameWaiterTest, WithAHighResolutionTimerTheTimerEndsTheWait) {
    ASSERT_NE(hostOptionalCalls.CreateWaitableTimerExW, nullptr) << "Wine has the call";
    {
        FrameWaiter waiter;
        ASSERT_TRUE(waiter.highResolution());
        // 1/60 s is 166666.67 units and becomes 166667. The 10 ns below are a tenth of a unit,
        // which truncation would turn into 0.
        EXPECT_TRUE(waiter.wait(1.0 / 60));
        EXPECT_TRUE(waiter.wait(0.00000001));
    }
    // Relative times in 100 ns units, rounded up.
    EXPECT_EQ(recorded.timerDues, (std::vector<LONGLONG>{-166667, -1}));
    EXPECT_EQ(recorded.handleCounts, (std::vector<DWORD>{1, 1}));
    // The timer handle carries the time limit, so the wait itself needs none.
    EXPECT_EQ(recorded.timeouts, (std::vector<DWORD>{INFINITE, INFINITE}));
    EXPECT_TRUE(recorded.periodsBegun.empty()) << "the system timer is left as it is";
    EXPECT_TRUE(recorded.periodsEnded.empty());
}

TEST_F(FrameWaiterTest, WithoutOneTheTimerResolutionIsHeldForTheWaitersLife) {
    // The call may be absent, as a null pointer, or present but refusing the request; both must
    // lead to the same fallback.
    for (auto missing : {decltype(hostOptionalCalls.CreateWaitableTimerExW)(nullptr), refuseHighResolution}) {
        // SetUp runs once for both passes, so the second needs its own empty record.
        recorded = Recorded();
        hostOptionalCalls.CreateWaitableTimerExW = missing;
        {
            FrameWaiter waiter;
            EXPECT_FALSE(waiter.highResolution());
            EXPECT_EQ(recorded.periodsBegun, (std::vector<UINT>{1}));
            // 1/60 s is 16.67 ms and becomes 17, 0.3 ms becomes 1, and the infinite wait becomes
            // INFINITE.
            EXPECT_TRUE(waiter.wait(1.0 / 60));
            EXPECT_TRUE(waiter.wait(0.0003));
            EXPECT_TRUE(waiter.wait(HUGE_VAL));
            EXPECT_TRUE(recorded.periodsEnded.empty());
        }
        // The inner block has destroyed the waiter by now. Windows wants timeEndPeriod to be given
        // the same period as timeBeginPeriod, here 1.
        EXPECT_EQ(recorded.periodsEnded, (std::vector<UINT>{1}));
        // Whole milliseconds, rounded up, so that a wait never ends short.
        EXPECT_EQ(recorded.timeouts, (std::vector<DWORD>{17, 1, INFINITE}));
        EXPECT_EQ(recorded.handleCounts, (std::vector<DWORD>{0, 0, 0}));
        EXPECT_TRUE(recorded.timerDues.empty());
    }
}

// Takes what earlier tests' windows left in the thread's queue, and what this one posted.
void takeWaitingMessages() {
    MSG message;
    // The null window also takes messages posted to the thread itself, such as the WM_USER below.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {}
}

TEST(FrameWaiter, AMessageEndsALongWaitAndAShortOneRunsOut) {
    for (bool highResolution : {true, false}) {
        takeWaitingMessages();
        SCOPED_TRACE(highResolution ? "high-resolution timer" : "timer resolution");
        // Declared before the waiter, so it is destroyed after it, at the end of each pass.
        Replaced<decltype(hostOptionalCalls.CreateWaitableTimerExW)> timer(hostOptionalCalls.CreateWaitableTimerExW);
        if (!highResolution) hostOptionalCalls.CreateWaitableTimerExW = nullptr;
        FrameWaiter waiter;
        EXPECT_EQ(waiter.highResolution(), highResolution);
        EXPECT_TRUE(waiter.wait(0.002));
        PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
        EXPECT_FALSE(waiter.wait(600.0)) << "the message ends the wait";
        // The wait above left the message in the queue. A wait that counted only new input would
        // pass over it and, with no time limit, never return.
        EXPECT_FALSE(waiter.wait(HUGE_VAL)) << "a message seen but not taken still does";
        takeWaitingMessages();
        EXPECT_TRUE(waiter.wait(0.002));
    }
}

}  // namespace
