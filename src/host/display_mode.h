#pragma once
// Switching the display to the mode chosen in the settings for a full-screen run,
// and back. The driver's mode list is searched for the requested mode, which is
// then applied temporarily, with fewer mode fields on each refusal.

#include <cstdint>

#include "common/byte_string.h"
#include "common/display_mode_record.h"

// Mode fields as the driver knows them.
namespace display_fields {
constexpr uint32_t bitsPerPixel = 0x40000;
constexpr uint32_t width = 0x80000;
constexpr uint32_t height = 0x100000;
}  // namespace display_fields

namespace display_change {
constexpr int32_t successful = 0;
constexpr int32_t restart = 1;
constexpr int32_t failed = -1;
constexpr int32_t badMode = -2;
}  // namespace display_change

// The driver calls the switch needs. The driver keeps the record that enumerate
// read last and applies it with the fields given (or, with keepFields, with the
// fields the driver itself filled in).
class DisplayDriver {
public:
    virtual ~DisplayDriver() = default;
    virtual bool enumerate(int32_t index, DisplayModeRecord& mode) = 0;
    virtual int32_t apply(bool keepFields, uint32_t fields) = 0;
    virtual void restoreRegistryMode() = 0;
};

struct DisplaySwitchResult {
    bool switched = false;
    ByteString report;  // the text to show the user when not switched
};

// Width, height or bits of 0 restore the registry mode and succeed. A request
// that matches none of the driver's modes is reported as not supported and
// changes nothing.
DisplaySwitchResult switchDisplayMode(DisplayDriver& driver, const DisplayModeRecord& request);

// The report text for a refused change with the driver's result code.
ByteString displayChangeReport(int32_t resultCode, const DisplayModeRecord& mode);
