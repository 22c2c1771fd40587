#pragma once
// The colour and file dialogs of the settings pages, through a table that tests
// replace (the mechanism: common/system_calls.h).

#include <windows.h>

#include <commdlg.h>

struct CommonDialogCalls {
    BOOL(WINAPI* chooseColor)(CHOOSECOLORA* request);
    BOOL(WINAPI* getOpenFileName)(OPENFILENAMEA* request);
};
extern CommonDialogCalls commonDialogCalls;
