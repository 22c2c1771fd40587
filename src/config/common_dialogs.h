#pragma once
// The modal common dialogs that the settings pages open, reached through this
// table so that in-process tests can answer them instead of a user.

#include <windows.h>

#include <commdlg.h>

struct CommonDialogs {
    BOOL(WINAPI* chooseColor)(CHOOSECOLORA* request);
    BOOL(WINAPI* getOpenFileName)(OPENFILENAMEA* request);
};
extern CommonDialogs commonDialogs;
