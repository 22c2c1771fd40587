/*
 * Starts a program as a child process and watches it from outside, with small path, file and
 * message helpers beside that. SaverProcess keeps three things from the start, and its later
 * questions rest on them: the handle tells whether the process has ended, the id picks out its
 * windows, and the unquoted command line finds it under /proc. waitForExit and waitForWindow pump
 * this thread's messages while they wait, so windows owned by the test keep answering.
 * runWindowedFor joins the steps: start, wait for the window, let it run, post Escape, check the
 * exit code.
 */
#include "saver_process.h"

#include <cstdlib>

std::string pathFromEnvironment(const char* variable, const char* fallback) {
    const char* configured = std::getenv(variable);
    std::string path = configured != nullptr ? configured : fallback;
    // A leading slash marks a Unix path: /tmp/a.scr becomes Z:\tmp\a.scr. Other values, relative
    // ones included, are returned as they are.
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        path = "Z:" + path;
    }
    return path;
}

std::string saverPath() { return pathFromEnvironment("VIVARELL_SAVER", "vivarell.scr"); }

DWORD withStartAllowance(DWORD milliseconds) {
    // With the variable at 15, a wait of 10000 ms becomes 25000. Text that is no number counts as
    // 0.
    const char* seconds = std::getenv("VIVARELL_START_ALLOWANCE");
    return milliseconds + (seconds != nullptr ? DWORD(std::atoi(seconds)) * 1000 : 0);
}

SaverProcess::SaverProcess(const std::string& switches, const std::string& program) {
    // No application name is passed below, so CreateProcessA reads the program from this line; the
    // quotes hold a path with spaces together.
    std::string commandLine = "\"" + program + "\" " + switches;
    commandLine_ = program + " " + switches;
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
    if (running()) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, hence the wait, which gives up
        // after 5 seconds.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool SaverProcess::running() const { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool SaverProcess::waitForExit(DWORD milliseconds, DWORD& exitCode) {
    if (process_ == nullptr) return false;
    DWORD start = GetTickCount();
    for (;;) {
        DWORD passed = GetTickCount() - start;
        // Tick differences are unsigned and survive a wrap of the counter. At 0 left the wait
        // still looks once, so an exit at the last moment counts.
        DWORD left = passed >= milliseconds ? 0 : milliseconds - passed;
        DWORD woke = MsgWaitForMultipleObjects(1, &process_, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return GetExitCodeProcess(process_, &exitCode) != 0;
        // One past the single handle means that messages arrived; other results are a timeout or a
        // failure.
        if (woke != WAIT_OBJECT_0 + 1) return false;
        pumpFor(0);
    }
}

namespace {

std::string readWholeText(const std::string& path) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string text;
    char buffer[4096];
    // Read block by block until nothing comes, since files under /proc report a size of 0.
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Under Wine the saver is also a Linux process whose command line is the one it
// was started with. Linux counts the time of all its threads, the renderer's
// own included, which the Windows view of the process leaves out.
double linuxProcessorSeconds(const std::string& commandLine) {
    double seconds = -1;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return -1;
    do {
        std::string directory = std::string("Z:\\proc\\") + entry.cFileName;
        if (entry.cFileName[0] < '1' || entry.cFileName[0] > '9') continue;
        std::string arguments = readWholeText(directory + "\\cmdline");
        // Linux separates the arguments with null bytes; as spaces they can match the command line
        // kept by the constructor.
        for (char& c : arguments)
            if (c == '\0') c = ' ';
        if (arguments.find(commandLine) == std::string::npos) continue;
        // Fields 14 and 15, after the parenthesised name, are user and system ticks.
        std::string stat = readWholeText(directory + "\\stat");
        // The name may itself hold spaces and parentheses, so fields are counted from the last
        // one.
        size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) continue;
        unsigned long long user = 0, system = 0;
        // Eleven fields, 3 to 13, are skipped. Ticks are taken as hundredths of a second: 150 user
        // and 50 system give 2.0.
        if (sscanf(stat.c_str() + nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                   &system) == 2)
            seconds = double(user + system) / 100.0;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return seconds;
}

}  // namespace

double SaverProcess::processorSeconds() const {
    double linux = linuxProcessorSeconds(commandLine_);
    if (linux >= 0) return linux;
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process_, &created, &exited, &kernel, &user)) return -1;
    // A FILETIME counts steps of 100 ns in two 32-bit halves: a low half of 20000000 alone is 2
    // seconds.
    auto seconds = [](const FILETIME& t) { return (double(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) * 1e-7; };
    return seconds(kernel) + seconds(user);
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[256] = {}, title[256] = {};
    GetClassNameA(window, name, sizeof name);
    if (search->title != nullptr) GetWindowTextA(window, title, sizeof title);
    if (owner != search->processId || !IsWindowVisible(window) || lstrcmpA(name, search->className) != 0 ||
        (search->title != nullptr && lstrcmpA(title, search->title) != 0))
        return TRUE;
    search->found = window;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
}

}  // namespace

HWND SaverProcess::waitForWindow(const char* className, DWORD milliseconds, const char* title) const {
    const DWORD start = GetTickCount(), limit = withStartAllowance(milliseconds);
    do {
        WindowSearch search = {id_, className, title, nullptr};
        EnumWindows(matchWindow, LPARAM(&search));
        if (search.found != nullptr) return search.found;
        pumpFor(50);
    } while (GetTickCount() - start < limit && running());
    return nullptr;
}

bool runWindowedFor(DWORD milliseconds, const char* switches, const std::string& program) {
    SaverProcess saver(switches, program);
    HWND window = saver.waitForWindow("WindowsScreenSaverClass", 10000);
    if (window == nullptr) return false;
    pumpFor(milliseconds);
    // Posted straight to the window, so the saver needs no keyboard focus to get it.
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    DWORD exitCode = 99;
    return saver.waitForExit(5000, exitCode) && exitCode == 0;
}

void pumpFor(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps up to 10 ms or until input arrives, which keeps the loop from spinning. With 0
        // the queue is emptied once and the loop ends.
        if (milliseconds > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

TemporaryFolder::TemporaryFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH];
    GetTempFileNameA(base, "viv", 0, name);
    // GetTempFileNameA reserves the name by creating a file, which has to go before a folder can
    // take the name.
    DeleteFileA(name);
    CreateDirectoryA(name, nullptr);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Fails on "." and "..", which does no harm. Subfolders are not emptied, so tests
            // should put plain files here.
            DeleteFileA(file(entry.cFileName).c_str());
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool writeFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr) && written == content.size();
    CloseHandle(file);
    return ok;
}
