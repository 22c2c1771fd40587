#include "host/crash_log.h"

#include <cstdlib>

#include "common/system_calls.h"
#include "host/crash_log_message.h"

namespace {

// The start of a file, at most maxBytes of it, with a NUL after what was read.
struct FileStart {
    char* bytes = nullptr;  // null when the file could not be read
    uint32_t length = 0;
    uint32_t fileSize = 0;
};

FileStart readWholeFile(const char* path, uint32_t maxBytes) {
    FileStart result;
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return result;
    result.fileSize = GetFileSize(file, nullptr);
    uint32_t wanted = result.fileSize < maxBytes ? result.fileSize : maxBytes;
    result.bytes = static_cast<char*>(std::malloc(size_t(wanted) + 1));
    DWORD read = 0;
    if (result.bytes != nullptr && !ReadFile(file, result.bytes, wanted, &read, nullptr)) read = 0;
    if (result.bytes != nullptr) result.bytes[read] = '\0';
    result.length = read;
    CloseHandle(file);
    return result;
}

}  // namespace

LONG WINAPI exceptionFilter(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

ByteString moduleDirectory() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return ByteString();
    ByteString directory(path);
    int32_t backslash = directory.findLast(ByteString("\\"), directory.length());
    if (backslash >= 0) directory.resize(uint32_t(backslash) + 1);
    return directory;
}

ByteString crashLogPath() {
    ByteString path = moduleDirectory();
    path.appendText("VLQR ");
    path.appendText("Vivarell");
    path.appendText(".log");
    return path;
}

void showCrashLog() {
    ByteString path = crashLogPath();
    // One byte more than is shown tells whether the log goes on.
    FileStart log = readWholeFile(path.text(), crashLogShownBytes + 1);
    if (log.bytes == nullptr) return;
    ByteString message = crashLogMessage(log.bytes, log.length, log.fileSize);
    std::free(log.bytes);
    messageBoxCalls.show(GetDesktopWindow(), message.text(), "Fatal Program Warning", MB_ICONWARNING);
    DeleteFileA(path.text());
}
