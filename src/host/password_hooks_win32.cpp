/*
 * Loads a library for the length of one call, looks up an entry point in it and hands that the
 * window. Where the library or the entry is missing there is no password to check, so verifying
 * answers true and changing does nothing.
 */
#include "host/password_hooks.h"

#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "common/system_library.h"

namespace {

using VerifyEntry = BOOL(WINAPI*)(HWND);
using ChangeEntry = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

}  // namespace

bool verifyPassword(HWND window) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // On the NT family the answer is true before anything is loaded; a failed version query goes
    // on to the lookup.
    if (systemCalls.getVersion(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) return true;
    ScopedLibrary library(systemCalls.loadLibrary(ScrambledText(scrambled::verifyLibraryName).text()));
    if (!library) return true;
    auto entry = libraryFunction<VerifyEntry>(library.get(), ScrambledText(scrambled::verifyEntryName).text());
    return entry == nullptr || entry(window) != FALSE;
}

void changePassword(HWND parent) {
    ScopedLibrary library(systemCalls.loadLibrary(ScrambledText(scrambled::changeLibraryName).text()));
    if (!library) return;
    auto entry = libraryFunction<ChangeEntry>(library.get(), ScrambledText(scrambled::changeEntryName).text());
    if (entry != nullptr) entry(ScrambledText(scrambled::changeArgumentText).text(), parent, 0, nullptr);
}
