#include <windows.h>

#include "common/system_calls.h"
#include "host/display_mode.h"
#include "host/saver_window.h"

namespace {

DEVMODEA lastEnumerated;

bool enumerate(int32_t index, DisplayModeRecord& mode) {
    DEVMODEA record = {};
    record.dmSize = sizeof record;
    if (!EnumDisplaySettingsA(nullptr, DWORD(index), &record)) return false;
    lastEnumerated = record;
    mode = {int32_t(record.dmPelsWidth), int32_t(record.dmPelsHeight), int32_t(record.dmBitsPerPel),
            int32_t(record.dmDisplayFrequency)};
    return true;
}

int32_t apply(bool keepFields, uint32_t fields) {
    DEVMODEA record = lastEnumerated;
    if (!keepFields) record.dmFields = fields;
    return ChangeDisplaySettingsA(&record, CDS_FULLSCREEN);
}

void restoreRegistryMode() { ChangeDisplaySettingsA(nullptr, 0); }

}  // namespace

bool switchDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t refresh) {
    const DisplayDriver driver = {enumerate, apply, restoreRegistryMode};
    DisplaySwitchResult result = switchDisplayMode(driver, {width, height, bits, refresh});
    if (!result.switched)
        messageBoxCalls.show(nullptr, result.report.text(), "Resolution Switching Error", MB_ICONERROR);
    return result.switched;
}
