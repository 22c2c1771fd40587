#pragma once
// The libraries outside the Known DLLs that the saver calls are named nowhere in
// its import table (Windows would look for them beside the program first). Their
// entry points go through tables (made by cmake/startup_libraries.cmake) that are
// filled from the system folder before any other code of the program runs.

#include <windows.h>

#include "common/byte_string.h"

// One entry point: its name and the slot that calls to it go through.
struct StartupEntry {
    const char* name;
    FARPROC* slot;
};

struct StartupLibrary {
    const char* name;
    // The manifest binds it to a side-by-side assembly, which a load by bare name
    // finds before any folder is searched; a path would give another version.
    bool boundByManifest;
    const StartupEntry* entries;  // ends with a null name
};

// The saver's libraries, ending with a null name.
extern const StartupLibrary startupLibraries[];

// Limits the library search of the whole process to the system folder, so that
// libraries loaded later, by the saver or on its behalf, never come from beside it.
void restrictLibrarySearch();

// Loads each library and fills the slots of its entry points; empty when all were
// bound, otherwise a message that says what is missing.
ByteString bindStartupLibraries(const StartupLibrary* libraries);

// What was missing when the saver bound its libraries; empty when nothing was.
const ByteString& startupLibraryProblem();

// Fills the slots of entry points that an older Windows may lack, each from its
// library if that is loaded already or can be loaded from the system folder;
// whatever is missing stays null.
void bindOptionalEntries(const StartupLibrary* libraries);
