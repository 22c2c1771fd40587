#include "host/crash_log.h"

#include "common/scoped_handles.h"
#include "common/system_calls.h"
#include "host/crash_log_message.h"

namespace {

// The start of a file, at most maxBytes of it.
struct FileStart {
    bool read = false;  // false when the file could not be read
    ByteString bytes;
    uint32_t fileSize = 0;
};

FileStart readFileStart(const char* path, uint32_t maxBytes) {
    FileStart result;
    ScopedKernelObject file(validHandle(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
    if (!file) return result;
    result.fileSize = GetFileSize(file.get(), nullptr);
    const uint32_t wanted = result.fileSize < maxBytes ? result.fileSize : maxBytes;
    if (!result.bytes.resize(wanted)) return result;  // out of memory: not shown now, nor deleted
    DWORD read = 0;
    if (wanted > 0 && !ReadFile(file.get(), result.bytes.data(), wanted, &read, nullptr)) read = 0;
    result.bytes.resize(read);
    result.read = true;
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
    const FileStart log = readFileStart(path.text(), crashLogShownBytes + 1);
    if (!log.read) return;
    const ByteString message =
        crashLogMessage(log.bytes.empty() ? "" : log.bytes.text(), log.bytes.length(), log.fileSize);
    messageBoxCalls.show(GetDesktopWindow(), message.text(), "Fatal Program Warning", MB_ICONWARNING);
    DeleteFileA(path.text());
}
