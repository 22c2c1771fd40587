// The program's entry point: parses the run mode, makes the one Saver and hands
// it the mode's work.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <new>

#include "common/startup_libraries.h"
#include "common/system_calls.h"
#include "host/crash_log.h"
#include "host/saver.h"

namespace {

intptr_t foregroundWindow() { return reinterpret_cast<intptr_t>(GetForegroundWindow()); }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!startupLibraryProblem().empty()) {
        messageBoxCalls.show(nullptr, startupLibraryProblem().text(), "Vivarell", MB_OK | MB_ICONERROR);
        return ERROR_MOD_NOT_FOUND;
    }
    SetUnhandledExceptionFilter(exceptionFilter);
    InitCommonControls();
    const CommandLine commandLine = parseCommandLine(GetCommandLineA(), foregroundWindow);
    std::unique_ptr<Saver> saver(new (std::nothrow) Saver(instance, commandLine));
    if (saver == nullptr) {
        messageBoxCalls.show(reinterpret_cast<HWND>(commandLine.window), "The main object could not be created.",
                             "Out of memory", MB_OK);
        return E_OUTOFMEMORY;
    }
    saver->run(showCommand);
    return 0;
}
