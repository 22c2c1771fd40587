#include "host/password_hooks.h"

#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_library.h"
#include "common/system_seams.h"

namespace {

using VerifyEntry = BOOL(WINAPI*)(HWND);
using ChangeEntry = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

}  // namespace

int verifyPassword(HWND window) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (systemSeams.getVersion(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) return 1;
    HMODULE library = systemSeams.loadLibrary(ScrambledText(scrambled::verifyLibraryName).text());
    if (library == nullptr) return 1;
    auto entry = libraryFunction<VerifyEntry>(library, ScrambledText(scrambled::verifyEntryName).text());
    int result = entry != nullptr ? entry(window) : 1;
    FreeLibrary(library);
    return result;
}

void changePassword(HWND parent) {
    HMODULE library = systemSeams.loadLibrary(ScrambledText(scrambled::changeLibraryName).text());
    if (library == nullptr) return;
    auto entry = libraryFunction<ChangeEntry>(library, ScrambledText(scrambled::changeEntryName).text());
    if (entry != nullptr) entry(ScrambledText(scrambled::changeArgumentText).text(), parent, 0, nullptr);
    FreeLibrary(library);
}
