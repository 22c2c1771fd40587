/*
 * Turns the display modes that a driver enumerates into the entries and selections of drop-down
 * lists, and turns a chosen entry back into numbers. Both list builders count an index up from 0
 * until the enumerator returns false, drop modes that isOfferedMode refuses, format the others and
 * hand the text to ChoiceList::add, which folds repeats. The parse functions must stay in step
 * with the text functions, because the entry text is the only form in which a choice comes back.
 */
#include "config/display_mode_lists.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/printf_format.h"

namespace {

// The system's own scanf reads these plain integers; MinGW's C99 one would add
// some 25 KB to the saver.
#ifdef __MINGW32__
#define scanText __ms_sscanf
#else
#define scanText std::sscanf
#endif

bool beginsWithIgnoringCase(const char* entry, const char* text) {
    // An entry shorter than the text fails at its NUL, so the loop does not read past the entry's
    // end.
    for (; *text != '\0'; ++entry, ++text)
        if (std::tolower(static_cast<unsigned char>(*entry)) != std::tolower(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

ByteString formatted(const char* format, ...) VIVARELL_PRINTF_FORMAT(1, 2);
ByteString formatted(const char* format, ...) {
    char text[64];
    va_list arguments;
    va_start(arguments, format);
    // Longer output is cut to 63 characters. The longest text made here, two 11-character numbers
    // in a resolution, takes 32.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return ByteString(text);
}

}  // namespace

void ChoiceList::add(const ByteString& text, bool select) {
    const char* wanted = text.empty() ? "" : text.text();
    for (int32_t index = 0; index < count_; ++index) {
        // Only the beginning has to match, hence the unit in each text: a bare "6" would be taken
        // for an existing "60", while "6 Hz" and "60 Hz" differ at the second character.
        if (beginsWithIgnoringCase(entry(index), wanted)) {
            if (select) selection = index;
            return;
        }
    }
    const uint32_t before = entries_.length();
    entries_.appendBytes(wanted, uint32_t(std::strlen(wanted)) + 1);
    if (entries_.length() == before) return;  // out of memory
    // Counted only once the bytes are stored, since entry() relies on the count to stay inside
    // them.
    ++count_;
    if (select) selection = count_ - 1;
}

const char* ChoiceList::entry(int32_t index) const {
    const char* text = entries_.text();
    // Entries lie end to end, so entry 2 is found by stepping over two texts with their NULs. The
    // index must be below count().
    for (; index > 0; --index) text += std::strlen(text) + 1;
    return text;
}

bool isOfferedMode(const DisplayModeRecord& mode) { return mode.bits >= 16 && mode.width >= 640 && mode.height >= 480; }

bool followsDesktopMode(int32_t useDisplayMode, int32_t width, int32_t height) {
    return useDisplayMode == 0 || width == 0 || height == 0;
}

ChoiceList resolutionChoices(DisplayModeEnumerator enumerate, int32_t width, int32_t height) {
    ChoiceList list;
    DisplayModeRecord mode;
    for (int32_t index = 0; enumerate(index, mode); ++index)
        if (isOfferedMode(mode))
            list.add(resolutionText(mode.width, mode.height), mode.width == width && mode.height == height);
    if (list.selection < 0 && list.count() > 0) list.selection = 0;
    return list;
}

ModeDetailChoices modeDetailChoices(DisplayModeEnumerator enumerate, int32_t width, int32_t height,
                                    int32_t bitsPerPixel, int32_t refreshRate) {
    ModeDetailChoices lists;
    DisplayModeRecord mode;
    for (int32_t index = 0; enumerate(index, mode); ++index) {
        if (!isOfferedMode(mode) || mode.width != width || mode.height != height) continue;
        lists.depths.add(depthText(mode.bits), mode.bits == bitsPerPixel);
        lists.refreshRates.add(refreshText(mode.refresh), mode.refresh == refreshRate);
    }
    // Replaces whatever selection add() made; an empty list gets -1.
    lists.depths.selectLast();
    return lists;
}

ByteString resolutionText(int32_t width, int32_t height) {
    return formatted("%d x %d pixels", int(width), int(height));
}

ByteString depthText(int32_t bitsPerPixel) { return formatted("%d bits", int(bitsPerPixel)); }

ByteString refreshText(int32_t refreshRate) { return formatted("%d Hz", int(refreshRate)); }

int parseResolution(const char* text, int32_t& width, int32_t& height) {
    // An empty text makes scanf return EOF, which is reported as 0. "1920 x 1080 pixels" gives 2;
    // a lone "1920" gives 1 and leaves the height as it was.
    int read = scanText(text, "%d x %d", &width, &height);
    return read > 0 ? read : 0;
}

int parseModeNumber(const char* text, int32_t& number) {
    int read = scanText(text, "%d", &number);
    return read > 0 ? read : 0;
}
