#include "common/system_library.h"

#include "common/byte_string.h"
#include "common/system_calls.h"

HMODULE loadSystemLibrary(const char* fileName) {
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    ByteString path(directory);
    path.appendChar('\\');
    path.appendText(fileName);
    return LoadLibraryA(path.text());
}

SystemCalls systemCalls = {GetVersionExA, loadSystemLibrary};
