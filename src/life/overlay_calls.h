#pragma once
// The system calls the overlays make, replaceable by tests: the local time and
// its date and time texts.

#include <windows.h>

struct DateTimeFunctions {
    void(WINAPI* getLocalTime)(SYSTEMTIME* time);
    int(WINAPI* getDateFormat)(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size);
    int(WINAPI* getTimeFormat)(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR text, int size);
};
extern DateTimeFunctions dateTimeFunctions;
