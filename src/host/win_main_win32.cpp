// The program's entry point: parses the run mode, creates the one saver object and
// hands control to the mode's work.

#include <windows.h>

#include <commctrl.h>

#include <new>

#include "common/startup_libraries.h"
#include "common/system_calls.h"
#include "config/settings_dialog.h"
#include "host/crash_log.h"
#include "host/password_hooks.h"
#include "host/saver_window.h"
#include "life/life_effect.h"
#include "saver/run_state.h"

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
    appInstance = instance;
    CommandLine commandLine = parseCommandLine(GetCommandLineA(), foregroundWindow);
    runMode = commandLine.mode;
    windowWidth = commandLine.width;
    windowHeight = commandLine.height;
    HWND parentWindow = reinterpret_cast<HWND>(commandLine.window);

    theSaver = new (std::nothrow) LifeEffect;
    if (theSaver == nullptr) {
        messageBoxCalls.show(parentWindow, "The main object could not be created.", "Out of memory", MB_OK);
        return E_OUTOFMEMORY;
    }
    switch (runMode) {
        case ChangePassword:
            changePassword(parentWindow);
            break;
        case Configure:
            showCrashLog();
            DialogBoxParamA(appInstance, MAKEINTRESOURCEA(settingsDialogId), parentWindow, settingsDialogProc, 0);
            break;
        default:
            runSaver(parentWindow, showCommand);
            break;
    }
    delete theSaver;
    theSaver = nullptr;
    return 0;
}
