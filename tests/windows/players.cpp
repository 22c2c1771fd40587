#include "players.h"

#include <tlhelp32.h>

#include <cstring>

#include <gtest/gtest.h>

const char* const playerName = "TuneBox.exe";

std::string testsDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    *std::strrchr(path, '\\') = '\0';
    return path;
}

namespace {

std::string scratchDirectory() {
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    return std::string(path) + "VivarellPlayers";
}

// Polls up to 100 times, 50 ms apart, so for about five seconds, and then returns whether or not
// the process appeared.
void waitUntilListed(DWORD processId) {
    for (int attempt = 0; attempt < 100; ++attempt, Sleep(50)) {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32 entry = {};
        // Process32First fails unless the size is set beforehand.
        entry.dwSize = sizeof entry;
        bool listed = false;
        for (BOOL more = Process32First(snapshot, &entry); more && !listed; more = Process32Next(snapshot, &entry))
            listed = entry.th32ProcessID == processId && _stricmp(entry.szExeFile, playerName) == 0;
        CloseHandle(snapshot);
        if (listed) return;
    }
}

}  // namespace

int runningPlayers() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int running = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        running += _stricmp(entry.szExeFile, playerName) == 0;
    CloseHandle(snapshot);
    return running;
}

Players::Players() { CreateDirectoryA(scratchDirectory().c_str(), nullptr); }

Players::~Players() {
    for (PROCESS_INFORMATION& started : started_) {
        // Termination is asynchronous, and Windows will not delete the image of a running program,
        // so the wait must come before the files are removed.
        TerminateProcess(started.hProcess, 1);
        WaitForSingleObject(started.hProcess, 5000);
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
    }
    for (const std::string& directory : directories_) {
        DeleteFileA((directory + "\\" + playerName).c_str());
        RemoveDirectoryA(directory.c_str());
    }
    // Only an empty directory can be removed, so the shared folder goes last.
    RemoveDirectoryA(scratchDirectory().c_str());
}

// The returned handles still belong to this object, which closes them in its destructor; callers
// may wait on them but must not close them.
PROCESS_INFORMATION Players::start(const char* subdirectory, bool withWindow) {
    std::string directory = scratchDirectory() + "\\" + subdirectory;
    CreateDirectoryA(directory.c_str(), nullptr);
    directories_.push_back(directory);
    std::string path = directory + "\\" + playerName;
    EXPECT_TRUE(CopyFileA((testsDirectory() + "\\fake_player.exe").c_str(), path.c_str(), FALSE));
    // The quotes keep a temp path with spaces together as one argument.
    std::string commandLine = "\"" + path + "\"" + (withWindow ? " window" : "");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    EXPECT_TRUE(CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &started));
    started_.push_back(started);
    if (withWindow) WaitForInputIdle(started.hProcess, 10000);
    waitUntilListed(started.dwProcessId);
    return started;
}
