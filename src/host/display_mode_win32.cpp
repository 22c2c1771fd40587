/*
 * Connects the switching sequence to the Windows display calls and shows its report when the
 * switch is refused. Each switch makes its own driver object, so the kept record lasts for one
 * sequence.
 */
#include "host/display_switch.h"

#include <windows.h>

#include "common/system_calls.h"
#include "host/display_mode.h"

namespace {

// The system's display driver; it applies the record that it enumerated last.
class SystemDisplayDriver : public DisplayDriver {
public:
    bool enumerate(int32_t index, DisplayModeRecord& mode) override {
        DEVMODEA record = {};
        // Windows needs the structure's size filled in before the call.
        record.dmSize = sizeof record;
        if (!EnumDisplaySettingsA(nullptr, DWORD(index), &record)) return false;
        // The whole record is kept, not just the four values handed out, because apply passes it
        // back to Windows.
        lastEnumerated_ = record;
        mode = {int32_t(record.dmPelsWidth), int32_t(record.dmPelsHeight), int32_t(record.dmBitsPerPel),
                int32_t(record.dmDisplayFrequency)};
        return true;
    }
    int32_t apply(bool keepFields, uint32_t fields) override {
        DEVMODEA record = lastEnumerated_;
        // Changes the copy alone, so a later apply still finds the fields the driver reported.
        if (!keepFields) record.dmFields = fields;
        return ChangeDisplaySettingsA(&record, CDS_FULLSCREEN);
    }
    void restoreRegistryMode() override { ChangeDisplaySettingsA(nullptr, 0); }

private:
    DEVMODEA lastEnumerated_ = {};
};

}  // namespace

bool switchDisplayTo(const DisplayModeRecord& mode) {
    SystemDisplayDriver driver;
    DisplaySwitchResult result = switchDisplayMode(driver, mode);
    if (!result.switched)
        messageBoxCalls.show(nullptr, result.report.text(), "Resolution Switching Error", MB_ICONERROR);
    return result.switched;
}
