/*
 * Finds a process by its image name and ends it, through entry points looked up at run time. load
 * fills the table and stops early when the Toolhelp entries are all there; only otherwise does it
 * fetch what the native query needs. findProcess makes the same test to choose its route, and
 * closeProcess builds on the handle it returns. Before load, or after unload, a search finds
 * nothing.
 */
#include "music/process_functions.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>

#include "common/system_seams.h"

FARPROC(WINAPI* lookUpProcessEntry)(HMODULE module, LPCSTR name) = GetProcAddress;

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
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) == 0x38, "image name");
// The text pointer follows two 16-bit lengths: 0x38 + 4 = 0x3C with 32-bit pointers, while 64-bit
// ones are aligned to 8 and land at 0x40.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) + offsetof(UNICODE_STRING, Buffer) == imageNameText,
              "image name text");
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) == processIdField, "process id");

constexpr ULONG systemProcessInformation = 5;
constexpr LONG statusInfoLengthMismatch = LONG(0xC0000004);
constexpr ULONG firstQuerySize = 32768;
// Doubling from 32768 reaches this size after 15 steps. The next, 0x80000000, still fits a ULONG
// and is refused, so the size never wraps to 0.
constexpr ULONG largestQuerySize = 0x40000000;

// A name that the module does not export leaves the entry null, which is how the routes are told
// apart later.
template <typename Entry>
void lookUp(Entry& entry, HMODULE module, const char* name) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(lookUpProcessEntry(module, name)));
}

// The record's image name in the ANSI code page; the idle process has none.
void imageNameOf(const SYSTEM_PROCESS_INFORMATION& record, char (&name)[MAX_PATH]) {
    if (record.ImageName.Buffer == nullptr) {
        std::strcpy(name, "Idle");
        return;
    }
    // Length counts bytes and the text need not end in a zero: "a.exe" has Length 10, so 5
    // characters are converted. One byte is held back for the terminator. A failed conversion
    // returns 0 and leaves an empty name.
    int length = WideCharToMultiByte(CP_ACP, 0, record.ImageName.Buffer, record.ImageName.Length / sizeof(WCHAR), name,
                                     MAX_PATH - 1, nullptr, nullptr);
    name[length] = '\0';
}

// Walks the records in the buffer; a record that would reach past its end ends it.
bool findRecord(const BYTE* records, ULONG size, const char* imageName, DWORD* processId) {
    ULONG offset = 0;
    // The offset never exceeds size, so the subtraction cannot wrap. With 68 bytes left there is
    // no room for a whole record and the walk ends.
    while (size - offset >= sizeof(SYSTEM_PROCESS_INFORMATION)) {
        SYSTEM_PROCESS_INFORMATION record;
        // The copy frees the fields from any alignment of the buffer, but the name pointer in it
        // still leads to the original text, so the query's buffer must stay allocated during the
        // walk.
        std::memcpy(&record, records + offset, sizeof record);
        char name[MAX_PATH];
        imageNameOf(record, name);
        if (_stricmp(name, imageName) == 0) {
            *processId = DWORD(reinterpret_cast<ULONG_PTR>(record.UniqueProcessId));
            return true;
        }
        // Offsets count from the present record, and 0 marks the last one.
        if (record.NextEntryOffset == 0 || record.NextEntryOffset > size - offset) return false;
        offset += record.NextEntryOffset;
    }
    return false;
}

// Returns a pointer into its argument: "C:\dir\a.exe" gives "a.exe", and a bare name comes back
// whole.
const char* fileNamePart(const char* path) {
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

BOOL CALLBACK postCloseToProcess(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Posted, not sent, so a program that has stopped responding cannot hold up the caller.
    if (owner == DWORD(processId)) PostMessageA(window, WM_CLOSE, 0, 0);
    // TRUE keeps the enumeration going, as one process may own several top-level windows.
    return TRUE;
}

}  // namespace

void ProcessFunctions::load() {
    // A repeated load starts from an empty table, so no entry of an earlier one remains.
    unload();
    kernel32.reset(systemSeams.loadLibrary("kernel32.dll"));
    if (!kernel32) return;
    lookUp(createToolhelp32Snapshot, kernel32.get(), "CreateToolhelp32Snapshot");
    lookUp(process32First, kernel32.get(), "Process32First");
    lookUp(process32Next, kernel32.get(), "Process32Next");
    if (createToolhelp32Snapshot != nullptr && process32First != nullptr && process32Next != nullptr) return;
    ntdll.reset(systemSeams.loadLibrary("ntdll.dll"));
    if (!ntdll) return;
    lookUp(zwQuerySystemInformation, ntdll.get(), "ZwQuerySystemInformation");
    lookUp(getProcessHeap, kernel32.get(), "GetProcessHeap");
    lookUp(heapAlloc, kernel32.get(), "HeapAlloc");
    lookUp(heapFree, kernel32.get(), "HeapFree");
}

// Assigning a fresh table drops the modules and clears the entry points together, so no pointer is
// left to a module that was released.
void ProcessFunctions::unload() { static_cast<ProcessEntries&>(*this) = ProcessEntries(); }

HANDLE ProcessFunctions::findProcess(const char* imageName, DWORD* processId) {
    if (!kernel32) return nullptr;
    bool toolhelp = createToolhelp32Snapshot != nullptr && process32First != nullptr && process32Next != nullptr;
    DWORD id = 0;
    bool found = toolhelp ? findWithToolhelp(imageName, &id) : findNatively(imageName, &id);
    if (!found) return nullptr;
    *processId = id;
    // The caller owns the handle and must close it, as closeProcess does.
    return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, TRUE, id);
}

bool ProcessFunctions::findWithToolhelp(const char* imageName, DWORD* processId) {
    HANDLE snapshot = createToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    bool found = false;
    BOOL more = process32First(snapshot, &entry);
    while (more && !found) {
        entry.szExeFile[MAX_PATH - 1] = '\0';
        found = _stricmp(fileNamePart(entry.szExeFile), imageName) == 0;
        if (found)
            *processId = entry.th32ProcessID;
        else
            more = process32Next(snapshot, &entry);
    }
    CloseHandle(snapshot);
    return found;
}

bool ProcessFunctions::findNatively(const char* imageName, DWORD* processId) {
    if (zwQuerySystemInformation == nullptr || getProcessHeap == nullptr || heapAlloc == nullptr || heapFree == nullptr)
        return false;
    HANDLE heap = getProcessHeap();
    ULONG size = firstQuerySize;
    void* buffer = heapAlloc(heap, 0, size);
    LONG status = 0;
    // The query reports a buffer that is too small by its status. The old buffer is freed before a
    // larger one is allocated, since the next query fills it afresh.
    while (buffer != nullptr && (status = zwQuerySystemInformation(systemProcessInformation, buffer, size, nullptr)) ==
                                    statusInfoLengthMismatch) {
        heapFree(heap, 0, buffer);
        size *= 2;
        buffer = size <= largestQuerySize ? heapAlloc(heap, 0, size) : nullptr;
    }
    // Reached when an allocation fails or the size limit is passed.
    if (buffer == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    bool found = status >= 0 && findRecord(static_cast<const BYTE*>(buffer), size, imageName, processId);
    heapFree(heap, 0, buffer);
    // Set after the heap call, so that call cannot overwrite it.
    if (status < 0) SetLastError(DWORD(status));
    return found;
}

// False also when no such process is found or it cannot be opened.
bool ProcessFunctions::closeProcess(const char* imageName) {
    DWORD processId = 0;
    HANDLE process = findProcess(imageName, &processId);
    if (process == nullptr) return false;
    // The open handle keeps the id from being given to another process meanwhile.
    EnumWindows(postCloseToProcess, LPARAM(processId));
    // Force is used only if the wait does not report the process's end.
    bool ended = WaitForSingleObject(process, playerCloseWaitMs) == WAIT_OBJECT_0 || TerminateProcess(process, 0);
    CloseHandle(process);
    return ended;
}
