#pragma once
// What the overlays keep for the whole process and the system calls they make,
// reachable for tests: the frame count with its timer, and the local time and
// its date and time texts.

#include <windows.h>

#include <optional>

#include "common/frame_timer.h"
#include "life/overlays.h"

// Made and started by the first frame-rate overlay drawn; never reset.
extern std::optional<FrameTimer> frameRateTimer;
extern FrameRateCount frameRateCount;

struct DateTimeFunctions {
    void(WINAPI* getLocalTime)(SYSTEMTIME* time);
    int(WINAPI* getDateFormat)(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text,
                               int size);
    int(WINAPI* getTimeFormat)(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR text,
                               int size);
};
extern DateTimeFunctions dateTimeFunctions;
