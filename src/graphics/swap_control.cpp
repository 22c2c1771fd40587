/*
 * Finds a whole word in an extension list and picks a swap interval; neither function keeps state.
 */
#include "graphics/swap_control.h"

#include <cstring>

bool extensionListed(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    if (list == nullptr || length == 0) return false;
    // A hit inside a longer word is passed over and the search resumes one character on, so "ab"
    // is still found in "abc ab".
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

int32_t swapIntervalFor(float frameInterval, int32_t refreshRate) {
    if (refreshRate <= 1) return -1;
    // A target within 5 % of the refresh rate (60 on 59.94 Hz) takes its pace.
    return frameInterval > 0.0f && frameInterval * float(refreshRate) >= 0.95f ? 1 : 0;
}
