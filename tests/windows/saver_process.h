#pragma once
// Starts the built saver as its own process, the way the screen-saver service
// does, and watches it from outside: its windows, its processor time, its end.

#include <windows.h>

#include <string>

// A file named by an environment variable; a Unix path becomes a Z: path.
std::string pathFromEnvironment(const char* variable, const char* fallback);
// The saver under test, from VIVARELL_SAVER.
std::string saverPath();

// The time given plus the seconds in VIVARELL_START_ALLOWANCE: set where
// programs are slow to start, as 32-bit ones under emulation are (each start
// takes ten seconds or more there). For waits that end as soon as a program has
// shown or done something.
DWORD withStartAllowance(DWORD milliseconds);

class SaverProcess {
public:
    // Starts "program switches"; the program is the saver under test unless given.
    explicit SaverProcess(const std::string& switches, const std::string& program = saverPath());
    ~SaverProcess();  // ends the process if it still runs
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    bool running() const;
    // True and the exit code once the process has ended within the time given;
    // messages of the test's own windows are dispatched meanwhile.
    bool waitForExit(DWORD milliseconds, DWORD& exitCode);
    // Processor time used so far, user and kernel, in seconds.
    double processorSeconds() const;

    // The first visible top-level window of this process with the class (and,
    // if given, the title) given, waiting up to the time given plus the start
    // allowance for it to appear; null if none came.
    HWND waitForWindow(const char* className, DWORD milliseconds, const char* title = nullptr) const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    std::string commandLine_;  // without quotes, as Linux lists it
};

// Dispatches the test's own messages for the time given.
void pumpFor(DWORD milliseconds);

// Runs a saver with "/w" switches for about the time given and ends it with
// Escape; false unless its window came and it then ended with exit code 0.
bool runWindowedFor(DWORD milliseconds, const char* switches = "/w 320x240", const std::string& program = saverPath());

// A fresh folder in the temporary directory, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

bool fileExists(const std::string& path);
bool writeFile(const std::string& path, const std::string& content);
