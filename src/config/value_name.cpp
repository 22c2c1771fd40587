/*
 * Builds zero-padded value names: group 0 and index 77 give "000_077".
 */
#include "config/value_name.h"

#include <cstdio>

ValueName valueName(int32_t group, int32_t index) {
    ValueName name;
    std::snprintf(name.text, sizeof name.text, "%03d_%03d", int(group), int(index));
    return name;
}
