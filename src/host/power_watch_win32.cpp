/*
 * Keeps two flags current: running on battery, and battery saver on. The first reading comes from
 * the system status; after that, power broadcasts passed on by the window either trigger a new
 * reading or carry the new value themselves. A window must be watched before setting news can
 * reach it.
 */
#include "host/power_watch.h"

#include <cstring>

#include "host/host_calls.h"

PowerCalls powerCalls = {GetSystemPowerStatus};

namespace {

// The power source: 0 AC, 1 battery, 2 a short-term source such as a UPS.
constexpr GUID powerSourceSetting = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
// Battery saver (Windows 10): 0 off, 1 on.
constexpr GUID powerSavingSetting = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};
constexpr BYTE acOffline = 0;
constexpr BYTE batterySaverOn = 1;  // SYSTEM_POWER_STATUS.SystemStatusFlag, Windows 10

HPOWERNOTIFY askForNews(HWND window, const GUID& setting) {
    // Without this function there is no setting news, and the flags then follow
    // PBT_APMPOWERSTATUSCHANGE alone.
    if (hostOptionalCalls.RegisterPowerSettingNotification == nullptr) return nullptr;
    return hostOptionalCalls.RegisterPowerSettingNotification(window, &setting, DEVICE_NOTIFY_WINDOW_HANDLE);
}

}  // namespace

void PowerWatch::watch(HWND window) {
    readStatus();
    sourceNews_.reset(askForNews(window, powerSourceSetting));
    saverNews_.reset(askForNews(window, powerSavingSetting));
}

void PowerWatch::readStatus() {
    SYSTEM_POWER_STATUS status = {};
    // A failed query leaves both flags as they were.
    if (!powerCalls.getSystemPowerStatus(&status)) return;
    onBattery_ = status.ACLineStatus == acOffline;
    // The byte after the battery's life is the system status on Windows 10, 0 before.
    batterySaver_ = status.Reserved1 == batterySaverOn;
}

void PowerWatch::onPowerBroadcast(WPARAM event, LPARAM data) {
    if (event == PBT_APMPOWERSTATUSCHANGE) {
        readStatus();
        return;
    }
    if (event != PBT_POWERSETTINGCHANGE || data == 0) return;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
    if (setting->DataLength < sizeof(DWORD)) return;
    DWORD value = 0;
    std::memcpy(&value, setting->Data, sizeof value);
    // Only 1 counts as battery: a UPS, reported as 2, leaves onBattery_ false.
    if (IsEqualGUID(setting->PowerSetting, powerSourceSetting)) onBattery_ = value == 1;
    if (IsEqualGUID(setting->PowerSetting, powerSavingSetting)) batterySaver_ = value != 0;
}
