/*
 * Launches the saver and holds its process handle until destruction. A failed start leaves the
 * handle null, so waitForExit returns false and the destructor has nothing to end.
 */
#include "saver_process.h"

#include <cstdlib>

std::string saverPath() {
    const char* configured = std::getenv("VIVARELL_SAVER");
    std::string path = configured != nullptr ? configured : "vivarell.scr";
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        // "/tmp/a.scr" ends up as "Z:\tmp\a.scr"; a path without a leading slash stays as given.
        path = "Z:" + path;
    }
    return path;
}

SaverProcess::SaverProcess(const std::string& switches) {
    std::string commandLine = "\"" + saverPath() + "\" " + switches;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
}

SaverProcess::~SaverProcess() {
    if (process_ == nullptr) return;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited here.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool SaverProcess::waitForExit(DWORD milliseconds, DWORD& exitCode) {
    if (process_ == nullptr || WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_, &exitCode) != 0;
}
