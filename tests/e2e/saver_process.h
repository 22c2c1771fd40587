#pragma once
// Starts the built saver as its own process, the way the screen-saver service
// does, and watches it end.

#include <windows.h>

#include <string>

// The saver under test, from VIVARELL_SAVER (a Unix path becomes a Z: path).
std::string saverPath();

class SaverProcess {
public:
    // Starts "saver switches"; check started() for the outcome.
    explicit SaverProcess(const std::string& switches);
    ~SaverProcess();  // ends the process if it still runs
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    // True and the exit code once the process has ended within the time given.
    bool waitForExit(DWORD milliseconds, DWORD& exitCode);

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};
