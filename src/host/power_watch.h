#pragma once
// PowerWatch: whether the computer runs on battery power or with battery saver
// on, as Windows reports it when the watch starts and then tells the saver
// window (WM_POWERBROADCAST) whenever either changes.

#include <windows.h>

#include "common/scoped_handles.h"
#include "host/host_calls.h"

inline void unregisterPowerNotification(HPOWERNOTIFY notification) {
    hostOptionalCalls.UnregisterPowerSettingNotification(notification);
}
// Only made where Windows has the registration, and so its end too.
using ScopedPowerNotification = ScopedHandle<HPOWERNOTIFY, unregisterPowerNotification>;

class PowerWatch {
public:
    // Reads the state, and asks for its news in the window's messages; a window
    // that replaces the one watched so far is watched instead.
    void watch(HWND window);
    // Takes the news of a WM_POWERBROADCAST.
    void onPowerBroadcast(WPARAM event, LPARAM data);
    // On battery power or battery saver.
    bool savingPower() const { return onBattery_ || batterySaver_; }

private:
    void readStatus();

    ScopedPowerNotification sourceNews_;
    ScopedPowerNotification saverNews_;
    bool onBattery_ = false;
    bool batterySaver_ = false;
};
