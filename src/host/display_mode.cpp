/*
 * Finds the requested mode in the driver's list and applies it in up to three ways: with the
 * driver's own fields, with size and depth together, then with depth and size as two separate
 * changes. The later ways leave out the refresh rate. The first success ends the sequence; a
 * refusal carries a report made from the result code of the last try.
 */
#include "host/display_mode.h"

#include <cstdio>

namespace {

bool sameMode(const DisplayModeRecord& a, const DisplayModeRecord& b) {
    return a.width == b.width && a.height == b.height && a.bits == b.bits && a.refresh == b.refresh;
}

DisplaySwitchResult refused(int32_t resultCode, const DisplayModeRecord& mode) {
    DisplaySwitchResult result;
    result.report = displayChangeReport(resultCode, mode);
    return result;
}

DisplaySwitchResult switched() {
    DisplaySwitchResult result;
    result.switched = true;
    return result;
}

}  // namespace

ByteString displayChangeReport(int32_t resultCode, const DisplayModeRecord& mode) {
    // Each format takes the same four integers in the same order, so one call serves them all:
    // 1024, 768, 32 and 60 print as "1024x768x32 60Hz".
    const char* format =
        resultCode == display_change::restart   ? "You must change your video mode to %dx%dx%d %dHz and then restart\n"
        : resultCode == display_change::badMode ? "The video mode %dx%dx%d %dHz is not supported\n"
        : resultCode == display_change::failed  ? "Hardware failed to change to %dx%dx%d %dHz\n"
                                                : "Failed to change to %dx%dx%d %dHz - unknown reason\n";
    char text[160];
    std::snprintf(text, sizeof text, format, int(mode.width), int(mode.height), int(mode.bits), int(mode.refresh));
    return ByteString(text);
}

DisplaySwitchResult switchDisplayMode(DisplayDriver& driver, const DisplayModeRecord& request) {
    using namespace display_fields;
    if (request.width == 0 || request.height == 0 || request.bits == 0) {
        driver.restoreRegistryMode();
        return switched();
    }
    int32_t match = 0;
    DisplayModeRecord mode;
    while (driver.enumerate(match, mode) && !sameMode(mode, request)) ++match;
    // The loop also ends when the list runs out, so the comparison is repeated to tell a match
    // from the end.
    if (!sameMode(mode, request)) return refused(display_change::badMode, request);

    if (driver.apply(true, 0) == display_change::successful) return switched();
    // apply works on the record read last, so the matching entry is read again before the tries
    // with chosen fields.
    driver.enumerate(match, mode);
    if (driver.apply(false, width | height | bitsPerPixel) == display_change::successful) return switched();
    int32_t code = driver.apply(false, bitsPerPixel);
    if (code != display_change::successful) return refused(code, mode);
    code = driver.apply(false, width | height);
    if (code == display_change::successful) return switched();
    // The depth change has already gone through here; without this the display would keep the new
    // depth at the old size.
    driver.restoreRegistryMode();
    return refused(code, mode);
}
