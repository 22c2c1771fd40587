/*
 * Turns the command line into a run mode plus a window handle or size, reading from left to right.
 * The program name is skipped, one leading '/' or '-' is dropped, and the next letter, in either
 * case, picks the mode. The rest of the text goes to the number readers. Whatever no step fills
 * keeps its default, so an empty line or an unknown letter gives Configure.
 */
#include "host/command_line.h"

#include <cctype>
#include <climits>

namespace {

const char* skipProgramName(const char* p) {
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
    } else {
        while (*p != '\0' && *p != ' ') ++p;
    }
    // Steps over the closing quote or the first blank, but stays put at the terminator.
    if (*p != '\0') ++p;
    while (*p == ' ') ++p;
    return p;
}

const char* skipBlanksAndColons(const char* p) {
    while (*p == ' ' || *p == ':') ++p;
    return p;
}

// Reads a decimal number the way atoi and "%d" do (leading white space, a sign,
// digits up to the first non-digit), clamped to 32 bits instead of overflowing.
// Returns false, leaving value alone, when there are no digits.
bool readDecimal(const char*& p, int32_t& value) {
    const char* q = p;
    while (std::isspace(static_cast<unsigned char>(*q))) ++q;
    bool negative = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
    int64_t magnitude = 0;
    // Past INT32_MAX the value stops growing while its digits are still consumed. It therefore
    // stays below 2.2e10, well within 64 bits, and p ends up behind the whole number. For example,
    // 99999999999 stops at 9999999999 and is then clamped to 2147483647.
    for (; std::isdigit(static_cast<unsigned char>(*q)); ++q)
        if (magnitude <= INT32_MAX) magnitude = magnitude * 10 + (*q - '0');
    if (negative) magnitude = -magnitude;
    value = int32_t(magnitude < INT32_MIN ? INT32_MIN : magnitude > INT32_MAX ? INT32_MAX : magnitude);
    p = q;
    return true;
}

intptr_t readWindowHandle(const char* p) {
    int32_t handle = 0;
    // Without digits the handle stays 0, which means no window.
    readDecimal(p, handle);
    return handle;
}

void readWindowSize(const char* p, CommandLine& result) {
    // "800x600" gives both sides; "800" or "800 x600" sets the width and leaves the height 0.
    if (!readDecimal(p, result.width) || *p != 'x') return;
    ++p;
    readDecimal(p, result.height);
}

}  // namespace

CommandLine parseCommandLine(const char* commandLine, ForegroundWindowQuery foregroundWindow) {
    CommandLine result;
    if (commandLine == nullptr) return result;
    const char* p = skipProgramName(commandLine);
    if (*p == '\0') return result;
    if (*p == '/' || *p == '-') ++p;

    switch (std::tolower(static_cast<unsigned char>(*p))) {
        case 'p':
            result.mode = Preview;
            result.window = readWindowHandle(skipBlanksAndColons(p + 1));
            break;
        case 'a':
            result.mode = ChangePassword;
            result.window = readWindowHandle(skipBlanksAndColons(p + 1));
            break;
        case 's':
            result.mode = FullScreen;
            break;
        // The mode is already Configure by default, so just the owner window is settled here.
        case 'c': {
            const char* rest = skipBlanksAndColons(p + 1);
            result.window = *rest == '\0' ? foregroundWindow() : readWindowHandle(rest);
            break;
        }
        case 'w':
            result.mode = Windowed;
            readWindowSize(skipBlanksAndColons(p + 1), result);
            break;
        default:  // 'g' and every other character open the settings
            break;
    }
    return result;
}
