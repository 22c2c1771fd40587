#include "common/startup_libraries.h"

#include "common/system_library.h"

namespace {

ByteString problem(const char* what, const char* where, const char* fault) {
    ByteString message("Vivarell cannot start: ");
    message.appendText(what);
    message.appendText(where);
    message.appendText(fault);
    message.appendChar('.');
    return message;
}

}  // namespace

void restrictLibrarySearch() {
    // Looked up here rather than through the optional entries: it must run before
    // any table is filled, since filling them loads libraries.
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    auto setDefault =
        libraryFunction<SetDefaultDirectories>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryA("");  // older systems: at least not the current folder
}

ByteString bindStartupLibraries(const StartupLibrary* libraries) {
    for (const StartupLibrary* library = libraries; library->name != nullptr; ++library) {
        // Loaded for the life of the process: the slots point into it.
        HMODULE module = library->boundByManifest ? LoadLibraryA(library->name) : loadSystemLibrary(library->name);
        if (module == nullptr) return problem(library->name, " could not be loaded from the system folder", "");
        for (const StartupEntry* entry = library->entries; entry->name != nullptr; ++entry) {
            *entry->slot = GetProcAddress(module, entry->name);
            if (*entry->slot == nullptr) return problem(entry->name, " is missing from ", library->name);
        }
    }
    return ByteString();
}

void bindOptionalEntries(const StartupLibrary* libraries) {
    for (const StartupLibrary* library = libraries; library->name != nullptr; ++library) {
        // Loaded for the life of the process: the slots point into it.
        HMODULE module = GetModuleHandleA(library->name);
        if (module == nullptr) module = loadSystemLibrary(library->name);
        for (const StartupEntry* entry = library->entries; entry->name != nullptr; ++entry)
            *entry->slot = module != nullptr ? GetProcAddress(module, entry->name) : nullptr;
    }
}
