/*
 * Looks a process up by name in one of two system lists, then gives it time to close by itself
 * before terminating it. closeProcess takes a handle and an id from findProcess, which walks a
 * Toolhelp snapshot when all three of those entry points are present and otherwise searches the
 * native query's records. Both searches stop at the first match. The id picks out the windows to
 * be asked, while the handle serves the wait and the termination.
 */
#include "music/process_list.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>

#include "music/process_list_calls.h"

namespace {

// The records are read through the system's own declaration, so each build reads
// the fields at its own places: in the 32-bit build the image name is at 0x38 with
// its text pointer at 0x3C and the process id at 0x44; in the 64-bit build the
// pointers widen and move the last two to 0x40 and 0x50.
#if defined(_WIN64)
constexpr size_t imageNameText = 0x40, processIdField = 0x50;
#else
constexpr size_t imageNameText = 0x3C, processIdField = 0x44;
#endif
// Two 16-bit lengths precede the text pointer in UNICODE_STRING: it follows at 0x38 + 4 = 0x3C in
// 32 bits, and at 0x38 + 8 = 0x40 where pointers are aligned to 8.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) == 0x38, "image name");
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) + offsetof(UNICODE_STRING, Buffer) == imageNameText,
              "image name text");
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) == processIdField, "process id");

constexpr ULONG systemProcessInformation = 5;
constexpr LONG statusInfoLengthMismatch = LONG(0xC0000004);
constexpr ULONG firstQuerySize = 32768;
// Doubling from 2^15 reaches this 2^30 exactly; the next size, 2^31, still fits a ULONG, so the
// limit stops the loop before the size can wrap.
constexpr ULONG largestQuerySize = 0x40000000;

// The record's image name in the ANSI code page; the idle process has none.
void imageNameOf(const SYSTEM_PROCESS_INFORMATION& record, char (&name)[MAX_PATH]) {
    if (record.ImageName.Buffer == nullptr) {
        std::strcpy(name, "Idle");
        return;
    }
    // Length counts bytes, hence the division. With an explicit length no terminator is written,
    // so one byte is held back for it; a failed conversion returns 0 and leaves an empty name.
    int length = WideCharToMultiByte(CP_ACP, 0, record.ImageName.Buffer, record.ImageName.Length / sizeof(WCHAR), name,
                                     MAX_PATH - 1, nullptr, nullptr);
    name[length] = '\0';
}

// Walks the records in the buffer; a record that would reach past its end ends it.
bool findRecord(const BYTE* records, ULONG size, const char* imageName, DWORD* processId) {
    ULONG offset = 0;
    while (size - offset >= sizeof(SYSTEM_PROCESS_INFORMATION)) {
        SYSTEM_PROCESS_INFORMATION record;
        // Only the record is copied: its name pointer still leads to the original text, so the
        // query's buffer must outlive the walk.
        std::memcpy(&record, records + offset, sizeof record);
        char name[MAX_PATH];
        imageNameOf(record, name);
        if (_stricmp(name, imageName) == 0) {
            *processId = DWORD(reinterpret_cast<ULONG_PTR>(record.UniqueProcessId));
            return true;
        }
        // Offsets count from the current record, and 0 marks the last. Refusing a step beyond the
        // remaining bytes also keeps the unsigned size - offset from wrapping.
        if (record.NextEntryOffset == 0 || record.NextEntryOffset > size - offset) return false;
        offset += record.NextEntryOffset;
    }
    return false;
}

const char* fileNamePart(const char* path) {
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

BOOL CALLBACK postCloseToProcess(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(processId)) PostMessageA(window, WM_CLOSE, 0, 0);
    // TRUE continues the enumeration, so a process with several top-level windows has each of them
    // asked.
    return TRUE;
}

bool findWithToolhelp(const char* imageName, DWORD* processId) {
    ScopedKernelObject snapshot(validHandle(musicOptionalCalls.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)));
    if (!snapshot) return false;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    bool found = false;
    BOOL more = musicOptionalCalls.Process32First(snapshot.get(), &entry);
    while (more && !found) {
        entry.szExeFile[MAX_PATH - 1] = '\0';
        found = _stricmp(fileNamePart(entry.szExeFile), imageName) == 0;
        if (found)
            *processId = entry.th32ProcessID;
        else
            more = musicOptionalCalls.Process32Next(snapshot.get(), &entry);
    }
    return found;
}

bool findNatively(const char* imageName, DWORD* processId) {
    HANDLE heap = GetProcessHeap();
    ULONG size = firstQuerySize;
    void* buffer = HeapAlloc(heap, 0, size);
    LONG status = 0;
    while (buffer != nullptr && (status = musicOptionalCalls.ZwQuerySystemInformation(
                                     systemProcessInformation, buffer, size, nullptr)) == statusInfoLengthMismatch) {
        // Each query starts afresh, so the old contents need not be kept.
        HeapFree(heap, 0, buffer);
        size *= 2;
        buffer = size <= largestQuerySize ? HeapAlloc(heap, 0, size) : nullptr;
    }
    if (buffer == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    bool found = status >= 0 && findRecord(static_cast<const BYTE*>(buffer), size, imageName, processId);
    HeapFree(heap, 0, buffer);
    // Set after HeapFree, which could otherwise replace the error code.
    if (status < 0) SetLastError(DWORD(status));
    return found;
}

bool hasToolhelp() {
    return musicOptionalCalls.CreateToolhelp32Snapshot != nullptr && musicOptionalCalls.Process32First != nullptr &&
           musicOptionalCalls.Process32Next != nullptr;
}

}  // namespace

ScopedKernelObject findProcess(const char* imageName, DWORD* processId) {
    DWORD id = 0;
    bool found = hasToolhelp() ? findWithToolhelp(imageName, &id)
                               : musicOptionalCalls.ZwQuerySystemInformation != nullptr && findNatively(imageName, &id);
    if (!found) return ScopedKernelObject();
    *processId = id;
    return ScopedKernelObject(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, TRUE, id));
}

bool closeProcess(const char* imageName) {
    DWORD processId = 0;
    ScopedKernelObject process = findProcess(imageName, &processId);
    if (!process) return false;
    EnumWindows(postCloseToProcess, LPARAM(processId));
    // A process without top-level windows receives no message and is terminated once the full wait
    // has passed, unless it ends by itself.
    return WaitForSingleObject(process.get(), playerCloseWaitMs) == WAIT_OBJECT_0 || TerminateProcess(process.get(), 0);
}
