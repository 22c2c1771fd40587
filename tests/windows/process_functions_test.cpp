/*
 * Tests finding and closing a player process through a table of functions looked up at run time.
 * The fixture picks a route by swapping the global lookup hook before the table is loaded, so
 * Toolhelp can be made to look absent. Some tests start real player processes; others put a
 * made-up query into the loaded table to control exactly what the native route reads. The made-up
 * query is steered by globals, which a test sets before it searches.
 */
#include <gtest/gtest.h>

#include <winternl.h>

#include <cstring>
#include <string>
#include <vector>

#include "music/process_functions.h"
#include "players.h"

namespace {

// Hides a single entry and passes the other lookups on, so the rest of the table still loads with
// real functions.
FARPROC WINAPI withoutToolhelp(HMODULE module, LPCSTR name) {
    if (std::strcmp(name, "CreateToolhelp32Snapshot") == 0) return nullptr;
    return GetProcAddress(module, name);
}
FARPROC WINAPI withoutAnything(HMODULE, LPCSTR) { return nullptr; }

enum class Route { toolhelp, native };

// Loads the table for a route: the native one when Kernel32 seems to lack Toolhelp.
class ProcessFunctionsTest : public testing::Test {
protected:
    // The hook is global, so a test that replaced it would otherwise change the route of the tests
    // after it.
    void TearDown() override { lookUpProcessEntry = GetProcAddress; }

    void load(Route route) {
        // The hook has to be in place before load(), which is when the entries are looked up.
        lookUpProcessEntry = route == Route::native ? withoutToolhelp : GetProcAddress;
        functions_.load();
    }

    ProcessFunctions functions_;
};

TEST_F(ProcessFunctionsTest, LoadTakesNtdllOnlyWhenToolhelpIsMissing) {
    load(Route::toolhelp);
    EXPECT_NE(functions_.kernel32.get(), nullptr);
    EXPECT_NE(functions_.process32Next, nullptr);
    EXPECT_EQ(functions_.ntdll.get(), nullptr);
    EXPECT_EQ(functions_.zwQuerySystemInformation, nullptr);
    functions_.unload();
    // Unloading must clear the function pointers along with the module handles, since a pointer
    // into a freed library must not be called.
    EXPECT_EQ(functions_.kernel32.get(), nullptr);
    EXPECT_EQ(functions_.createToolhelp32Snapshot, nullptr);

    load(Route::native);
    EXPECT_NE(functions_.ntdll.get(), nullptr);
    EXPECT_NE(functions_.zwQuerySystemInformation, nullptr);
    // The native route also needs the heap functions, which the first half of the test does not
    // ask for.
    EXPECT_NE(functions_.getProcessHeap, nullptr);
    EXPECT_NE(functions_.heapAlloc, nullptr);
    EXPECT_NE(functions_.heapFree, nullptr);
    functions_.unload();
    EXPECT_EQ(functions_.ntdll.get(), nullptr);
    EXPECT_EQ(functions_.heapFree, nullptr);
}

TEST_F(ProcessFunctionsTest, BothRoutesFindThePlayerWhateverTheLetterCaseAndDirectory) {
    Players players;
    DWORD playerId = players.start("Some Dir", false).dwProcessId;
    for (Route route : {Route::toolhelp, Route::native}) {
        const char* routeName = route == Route::native ? "native" : "toolhelp";
        for (const char* name : {"TuneBox.exe", "tunebox.exe", "TUNEBOX.EXE"}) {
            load(route);
            // Starts at a value the player cannot have, so a match shows that findProcess wrote
            // the id.
            DWORD id = 0;
            HANDLE process = functions_.findProcess(name, &id);
            ASSERT_NE(process, nullptr) << routeName << " " << name;
            EXPECT_EQ(id, playerId) << routeName << " " << name;
            EXPECT_EQ(WaitForSingleObject(process, 0), DWORD(WAIT_TIMEOUT));  // opened to wait on
            CloseHandle(process);
            functions_.unload();
        }
        // Only the whole file name counts: a missing extension, a mere tail of the name, a name
        // with its directory and an empty name must all fail. The id keeps its 12345, showing that
        // a failed search does not write it.
        for (const char* name : {"TuneBox", "uneBox.exe", "Some Dir\\TuneBox.exe", ""}) {
            load(route);
            DWORD id = 12345;
            EXPECT_EQ(functions_.findProcess(name, &id), nullptr) << routeName << " " << name;
            EXPECT_EQ(id, 12345u);
            functions_.unload();
        }
    }
}

TEST_F(ProcessFunctionsTest, WithoutAnyRouteNothingIsFound) {
    Players players;
    players.start("Plain", false);
    lookUpProcessEntry = withoutAnything;
    functions_.load();
    DWORD id = 12345;
    EXPECT_EQ(functions_.findProcess(playerName, &id), nullptr);
    EXPECT_FALSE(functions_.closeProcess(playerName));
    // After this the same search runs on an empty table and must fail in the same way, rather than
    // call through a null pointer.
    functions_.unload();
    EXPECT_EQ(functions_.findProcess(playerName, &id), nullptr);  // not loaded at all
    EXPECT_EQ(id, 12345u);
}

TEST_F(ProcessFunctionsTest, TheFirstOfTwoPlayersIsFoundAndClosed) {
    Players players;
    const PROCESS_INFORMATION first = players.start("First", true);
    const PROCESS_INFORMATION second = players.start("Second", true);
    for (Route route : {Route::toolhelp, Route::native}) {
        load(route);
        DWORD id = 0;
        HANDLE process = functions_.findProcess(playerName, &id);
        // Both routes must settle on the player started first, so that closing by name picks the
        // same process whichever route is in use.
        EXPECT_EQ(id, first.dwProcessId);
        CloseHandle(process);
        functions_.unload();
    }
    load(Route::toolhelp);
    EXPECT_TRUE(functions_.closeProcess(playerName));
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), DWORD(WAIT_OBJECT_0));
    // A zero wait that times out means the process is still running: one call closes one player,
    // not all of that name.
    EXPECT_EQ(WaitForSingleObject(second.hProcess, 0), DWORD(WAIT_TIMEOUT));
}

struct Closing {
    bool closed;
    DWORD milliseconds;
    DWORD exitCode;
};

// Closes the player by name and reports how long that took and how it exited. Only closeProcess is
// timed; the wait after it is left out of the measurement.
Closing closeFirstPlayer(ProcessFunctions& functions, const PROCESS_INFORMATION& player) {
    DWORD start = GetTickCount();
    bool closed = functions.closeProcess(playerName);
    DWORD milliseconds = GetTickCount() - start;
    // The exit code is final only once the process has ended; before that the query would give
    // STILL_ACTIVE.
    WaitForSingleObject(player.hProcess, 5000);
    DWORD exitCode = 0xFFFF;
    GetExitCodeProcess(player.hProcess, &exitCode);
    return {closed, milliseconds, exitCode};
}

TEST_F(ProcessFunctionsTest, APlayerWithAWindowClosesAtOnceOnWmClose) {
    Players players;
    const PROCESS_INFORMATION player = players.start("Windowed", true);
    load(Route::toolhelp);
    Closing closing = closeFirstPlayer(functions_, player);
    EXPECT_TRUE(closing.closed);
    EXPECT_EQ(closing.exitCode, 7u);  // its own exit after the window closed
    EXPECT_LT(closing.milliseconds, 3000u);
}

TEST_F(ProcessFunctionsTest, APlayerWithoutAWindowIsTerminatedAfterFiveSeconds) {
    Players players;
    const PROCESS_INFORMATION player = players.start("Windowless", false);
    load(Route::native);
    Closing closing = closeFirstPlayer(functions_, player);
    EXPECT_TRUE(closing.closed);
    EXPECT_EQ(closing.exitCode, 0u);  // the code TerminateProcess gives
    // The 50 ms of slack allows for the coarse steps of GetTickCount, which can make a full wait
    // measure slightly short.
    EXPECT_GE(closing.milliseconds, playerCloseWaitMs - 50);
    EXPECT_LT(closing.milliseconds, playerCloseWaitMs + 3000);
}

// A made-up process list for the native route: the idle process, then this
// process under the player's name. The query asks for more room until it has
// 128 KiB, or fails with a set status.
struct ListedProcess {
    // Null for the idle process, whose record then keeps an empty ImageName.
    const wchar_t* name;
    DWORD id;
};
// The sizes asked for, in order. They add up across calls, so a test that compares them clears the
// list first.
std::vector<ULONG> querySizes;
LONG queryStatus = 0;
// Offset written into the last record: 0 ends the list, anything else claims another record that
// far on.
ULONG lastNextOffset = 0;

// Stands in for the system query. Each call is recorded before any check, so refused sizes show up
// in querySizes too.
LONG WINAPI madeUpProcessList(ULONG informationClass, PVOID buffer, ULONG size, PULONG) {
    querySizes.push_back(size);
    if (informationClass != 5) return LONG(0xC0000003);
    if (queryStatus < 0) return queryStatus;
    if (size < 131072) return LONG(0xC0000004);
    static const wchar_t player[] = L"TuneBox.exe";
    const ListedProcess listed[] = {{nullptr, 0}, {player, GetCurrentProcessId()}};
    auto* bytes = static_cast<BYTE*>(buffer);
    ULONG recordSize = sizeof(SYSTEM_PROCESS_INFORMATION) + 64;  // room for thread records
    for (size_t i = 0; i < 2; ++i) {
        SYSTEM_PROCESS_INFORMATION record = {};
        // The first record leads to the second, recordSize bytes further on.
        record.NextEntryOffset = i == 0 ? recordSize : lastNextOffset;
        if (listed[i].name != nullptr) {
            // Points at a static array, so the name is still valid when the caller walks the
            // records after this returns.
            record.ImageName.Buffer = const_cast<PWSTR>(listed[i].name);
            // Lengths are in bytes and leave out the terminator: 11 characters give 22, and
            // MaximumLength 24.
            record.ImageName.Length = USHORT(wcslen(listed[i].name) * sizeof(wchar_t));
            record.ImageName.MaximumLength = USHORT(record.ImageName.Length + sizeof(wchar_t));
        }
        record.UniqueProcessId = reinterpret_cast<HANDLE>(ULONG_PTR(listed[i].id));
        std::memcpy(bytes + i * recordSize, &record, sizeof record);
    }
    return 0;
}

TEST_F(ProcessFunctionsTest, TheNativeRouteNamesTheIdleProcessAndGrowsItsBuffer) {
    struct Case {
        const char* name;
        DWORD id;
        bool opened;
    };
    // The idle process is found by name and reports id 0, yet no handle can be opened for it. The
    // last case uses this test's own process, which can be opened.
    const Case cases[] = {{"Idle", 0, false}, {"IDLE", 0, false}, {"tunebox.exe", GetCurrentProcessId(), true}};
    for (const Case& c : cases) {
        load(Route::native);
        // Replaced after load(), which would otherwise overwrite it with the real entry.
        functions_.zwQuerySystemInformation = madeUpProcessList;
        querySizes.clear();
        queryStatus = 0;
        lastNextOffset = 0;
        DWORD id = 12345;
        HANDLE process = functions_.findProcess(c.name, &id);
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(process != nullptr, c.opened) << c.name;
        if (process != nullptr) CloseHandle(process);
        // The size doubles from 32768 after each refusal, and the third attempt, at 131072, is the
        // first the query accepts.
        EXPECT_EQ(querySizes, (std::vector<ULONG>{32768, 65536, 131072}));
        functions_.unload();
    }
}

TEST_F(ProcessFunctionsTest, TheNativeRouteLeavesAFailedQueryInTheLastError) {
    load(Route::native);
    functions_.zwQuerySystemInformation = madeUpProcessList;
    queryStatus = LONG(0xC0000022);
    DWORD id = 12345;
    // Cleared first, so the status found below can only have been left by the search.
    SetLastError(0);
    EXPECT_EQ(functions_.findProcess("Idle", &id), nullptr);
    EXPECT_EQ(GetLastError(), 0xC0000022u);
    EXPECT_EQ(id, 12345u);
}

TEST_F(ProcessFunctionsTest, TheNativeWalkStopsAtARecordOffsetBeyondTheBuffer) {
    load(Route::native);
    functions_.zwQuerySystemInformation = madeUpProcessList;
    queryStatus = 0;
    lastNextOffset = 0x7FFFFFF0;  // the last record claims a successor far away
    DWORD id = 12345;
    // The name is in neither record, so the walk reaches the last one and has to judge its offset.
    // 0x7FFFFFF0 lies far past the 131072-byte buffer, and following it would read foreign memory.
    EXPECT_EQ(functions_.findProcess("NotListed.exe", &id), nullptr);
    EXPECT_EQ(id, 12345u);
}

}  // namespace
