/*
 * Tests finding and closing a player process through a global table of optional system calls. A
 * route is switched off by setting its entries to null, and a made-up query can take the place of
 * the native one. Searches run against real player processes or against that made-up list, whose
 * globals a test sets before searching. The tests also fix what a failed search leaves behind: an
 * untouched id and, for a failed native query, its status as the last error.
 */
#include <gtest/gtest.h>

#include <winternl.h>

#include <cstring>
#include <string>
#include <vector>

#include "music/process_list.h"
#include "music/process_list_calls.h"
#include "players.h"
#include "replaced.h"

namespace {

enum class Route { toolhelp, native };

// The process list as a system with only one of the two routes offers it.
class ProcessListTest : public testing::Test {
protected:
    void use(Route route) {
        // Starts again from the original table, so entries removed for an earlier route or
        // replaced by a test come back before the next choice.
        musicOptionalCalls = calls_.original();
        if (route == Route::native) musicOptionalCalls.CreateToolhelp32Snapshot = nullptr;
        // With the native query gone as well, a Toolhelp search cannot quietly succeed through the
        // other route.
        if (route == Route::toolhelp) musicOptionalCalls.ZwQuerySystemInformation = nullptr;
    }

    // Built from the table as it stood before the test, which use() copies back through
    // original().
    Replaced<MusicOptionalCalls> calls_{musicOptionalCalls};
};

TEST_F(ProcessListTest, TheSystemOffersBothRoutes) {
    EXPECT_NE(musicOptionalCalls.CreateToolhelp32Snapshot, nullptr);
    EXPECT_NE(musicOptionalCalls.Process32First, nullptr);
    EXPECT_NE(musicOptionalCalls.Process32Next, nullptr);
    EXPECT_NE(musicOptionalCalls.ZwQuerySystemInformation, nullptr);
}

// A query that lists nothing and counts the calls.
int nativeQueries = 0;
// Always fails, so a search that reaches it finds nothing even though a player is running.
LONG WINAPI countQuery(ULONG, PVOID, ULONG, PULONG) {
    ++nativeQueries;
    return LONG(0xC0000001);
}

TEST_F(ProcessListTest, TheNativeRouteIsTakenOnlyWhenToolhelpIsMissing) {
    Players players;
    players.start("Plain", false);
    musicOptionalCalls.ZwQuerySystemInformation = countQuery;
    nativeQueries = 0;
    DWORD id = 0;
    // The player is found and the counter stays at 0, which shows that Toolhelp alone did the
    // work.
    EXPECT_TRUE(findProcess(playerName, &id));
    EXPECT_EQ(nativeQueries, 0);
    musicOptionalCalls.Process32Next = nullptr;  // one missing entry is enough
    EXPECT_FALSE(findProcess(playerName, &id));
    // Exactly one call: the search moved to the native route, and a failure that does not ask for
    // more room is not retried.
    EXPECT_EQ(nativeQueries, 1);
}

TEST_F(ProcessListTest, BothRoutesFindThePlayerWhateverTheLetterCaseAndDirectory) {
    Players players;
    DWORD playerId = players.start("Some Dir", false).dwProcessId;
    for (Route route : {Route::toolhelp, Route::native}) {
        const char* routeName = route == Route::native ? "native" : "toolhelp";
        for (const char* name : {"TuneBox.exe", "tunebox.exe", "TUNEBOX.EXE"}) {
            use(route);
            // Differs from the player's id, so the comparison below proves that the search wrote
            // it.
            DWORD id = 0;
            ScopedKernelObject process = findProcess(name, &id);
            ASSERT_TRUE(process) << routeName << " " << name;
            EXPECT_EQ(id, playerId) << routeName << " " << name;
            EXPECT_EQ(WaitForSingleObject(process.get(), 0), DWORD(WAIT_TIMEOUT));  // opened to wait on
        }
        // The match is on the complete file name, so a missing extension, a tail of the name, a
        // directory in front and an empty name all find nothing.
        for (const char* name : {"TuneBox", "uneBox.exe", "Some Dir\\TuneBox.exe", ""}) {
            use(route);
            DWORD id = 12345;
            EXPECT_FALSE(findProcess(name, &id)) << routeName << " " << name;
            EXPECT_EQ(id, 12345u);
        }
    }
}

TEST_F(ProcessListTest, WithoutAnyRouteNothingIsFound) {
    Players players;
    players.start("Plain", false);
    // A default table offers neither route, so both finding and closing must report failure
    // without calling anything.
    musicOptionalCalls = MusicOptionalCalls();
    DWORD id = 12345;
    EXPECT_FALSE(findProcess(playerName, &id));
    EXPECT_FALSE(closeProcess(playerName));
    EXPECT_EQ(id, 12345u);
}

TEST_F(ProcessListTest, TheFirstOfTwoPlayersIsFoundAndClosed) {
    Players players;
    const PROCESS_INFORMATION first = players.start("First", true);
    const PROCESS_INFORMATION second = players.start("Second", true);
    for (Route route : {Route::toolhelp, Route::native}) {
        use(route);
        DWORD id = 0;
        // Only the id matters here; the returned handle object is a temporary and ends with this
        // statement.
        findProcess(playerName, &id);
        EXPECT_EQ(id, first.dwProcessId);
    }
    use(Route::toolhelp);
    EXPECT_TRUE(closeProcess(playerName));
    // Already signalled at a zero wait, so closeProcess returned only after the first player had
    // ended, while the second still runs.
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(second.hProcess, 0), DWORD(WAIT_TIMEOUT));
}

struct Closing {
    bool closed;
    DWORD milliseconds;
    DWORD exitCode;
};

// Times closeProcess alone, then collects the exit code. The starting 0xFFFF remains if the code
// cannot be read, and matches neither of the codes the tests expect.
Closing closeFirstPlayer(const PROCESS_INFORMATION& player) {
    DWORD start = GetTickCount();
    bool closed = closeProcess(playerName);
    DWORD milliseconds = GetTickCount() - start;
    // Lets the player finish, because a running process would report STILL_ACTIVE instead of its
    // exit code.
    WaitForSingleObject(player.hProcess, 5000);
    DWORD exitCode = 0xFFFF;
    GetExitCodeProcess(player.hProcess, &exitCode);
    return {closed, milliseconds, exitCode};
}

TEST_F(ProcessListTest, APlayerWithAWindowClosesAtOnceOnWmClose) {
    Players players;
    const PROCESS_INFORMATION player = players.start("Windowed", true);
    use(Route::toolhelp);
    Closing closing = closeFirstPlayer(player);
    EXPECT_TRUE(closing.closed);
    EXPECT_EQ(closing.exitCode, 7u);  // its own exit after the window closed
    // Well below the full close wait, so the player must have gone by itself rather than been
    // terminated.
    EXPECT_LT(closing.milliseconds, 3000u);
}

TEST_F(ProcessListTest, APlayerWithoutAWindowIsTerminatedAfterFiveSeconds) {
    Players players;
    const PROCESS_INFORMATION player = players.start("Windowless", false);
    use(Route::native);
    Closing closing = closeFirstPlayer(player);
    EXPECT_TRUE(closing.closed);
    EXPECT_EQ(closing.exitCode, 0u);  // the code TerminateProcess gives
    // GetTickCount moves in steps of several milliseconds, so a complete wait may measure a little
    // short.
    EXPECT_GE(closing.milliseconds, playerCloseWaitMs - 50);
    EXPECT_LT(closing.milliseconds, playerCloseWaitMs + 3000);
}

// A made-up process list for the native route: the idle process, then this
// process under the player's name. The query asks for more room until it has
// 128 KiB, or fails with a set status.
struct ListedProcess {
    // Null marks the idle process, which the system lists without a name.
    const wchar_t* name;
    DWORD id;
};
// Grows by one entry per query, across searches, until a test clears it.
std::vector<ULONG> querySizes;
LONG queryStatus = 0;
// Goes into the last record as its link: 0 ends the walk there.
ULONG lastNextOffset = 0;

// Fills the caller's buffer with two linked records, or refuses. The size is noted first, so
// refused attempts are counted as well.
LONG WINAPI madeUpProcessList(ULONG informationClass, PVOID buffer, ULONG size, PULONG) {
    querySizes.push_back(size);
    if (informationClass != 5) return LONG(0xC0000003);
    if (queryStatus < 0) return queryStatus;
    if (size < 131072) return LONG(0xC0000004);
    static const wchar_t player[] = L"TuneBox.exe";
    const ListedProcess listed[] = {{nullptr, 0}, {player, GetCurrentProcessId()}};
    auto* bytes = static_cast<BYTE*>(buffer);
    // The stride is larger than the structure, so a walk that stepped by the structure's size
    // instead of NextEntryOffset would miss the second record.
    ULONG recordSize = sizeof(SYSTEM_PROCESS_INFORMATION) + 64;  // room for thread records
    for (size_t i = 0; i < 2; ++i) {
        SYSTEM_PROCESS_INFORMATION record = {};
        record.NextEntryOffset = i == 0 ? recordSize : lastNextOffset;
        if (listed[i].name != nullptr) {
            // The text is static and outlives this call, as the caller reads the names afterwards.
            record.ImageName.Buffer = const_cast<PWSTR>(listed[i].name);
            // Counted in bytes without the terminator: 22 for the 11 characters, with 24 as the
            // maximum.
            record.ImageName.Length = USHORT(wcslen(listed[i].name) * sizeof(wchar_t));
            record.ImageName.MaximumLength = USHORT(record.ImageName.Length + sizeof(wchar_t));
        }
        record.UniqueProcessId = reinterpret_cast<HANDLE>(ULONG_PTR(listed[i].id));
        std::memcpy(bytes + i * recordSize, &record, sizeof record);
    }
    return 0;
}

TEST_F(ProcessListTest, TheNativeRouteNamesTheIdleProcessAndGrowsItsBuffer) {
    struct Case {
        const char* name;
        DWORD id;
        bool opened;
    };
    // Finding and opening are separate results: the idle process yields id 0 but no handle, while
    // this process yields both.
    const Case cases[] = {{"Idle", 0, false}, {"IDLE", 0, false}, {"tunebox.exe", GetCurrentProcessId(), true}};
    for (const Case& c : cases) {
        use(Route::native);
        // Set after use(), which copies the original table over the entry.
        musicOptionalCalls.ZwQuerySystemInformation = madeUpProcessList;
        querySizes.clear();
        queryStatus = 0;
        lastNextOffset = 0;
        DWORD id = 12345;
        EXPECT_EQ(bool(findProcess(c.name, &id)), c.opened) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        // Two refusals, each answered by doubling the buffer, and success at 131072.
        EXPECT_EQ(querySizes, (std::vector<ULONG>{32768, 65536, 131072}));
    }
}

TEST_F(ProcessListTest, TheNativeRouteLeavesAFailedQueryInTheLastError) {
    use(Route::native);
    musicOptionalCalls.ZwQuerySystemInformation = madeUpProcessList;
    queryStatus = LONG(0xC0000022);
    DWORD id = 12345;
    // Rules out a status left over from earlier calls.
    SetLastError(0);
    EXPECT_FALSE(findProcess("Idle", &id));
    EXPECT_EQ(GetLastError(), 0xC0000022u);
    EXPECT_EQ(id, 12345u);
}

TEST_F(ProcessListTest, TheNativeWalkStopsAtARecordOffsetBeyondTheBuffer) {
    use(Route::native);
    musicOptionalCalls.ZwQuerySystemInformation = madeUpProcessList;
    queryStatus = 0;
    lastNextOffset = 0x7FFFFFF0;  // the last record claims a successor far away
    DWORD id = 12345;
    // No record has this name, so the walk gets as far as the bad link and must stop there instead
    // of reading beyond the 131072-byte buffer.
    EXPECT_FALSE(findProcess("NotListed.exe", &id));
    EXPECT_EQ(id, 12345u);
}

}  // namespace
