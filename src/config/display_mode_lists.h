#pragma once
// The screen options page's three linked display-mode lists, built from the modes
// that the display driver enumerates: which modes are offered, the entry texts,
// duplicates and the selections.

#include <cstdint>

#include "common/byte_string.h"
#include "common/display_mode_record.h"

// Reads the driver's modes by number, from 0 until it returns false.
using DisplayModeEnumerator = bool (*)(int32_t index, DisplayModeRecord& mode);

// The contents of a drop-down list: its entries in order and the selected one.
class ChoiceList {
public:
    // Appends the text unless an entry already begins with it (ignoring case).
    // With select set, the new or the existing entry becomes the selection.
    void add(const ByteString& text, bool select);
    void selectLast() { selection = count_ - 1; }
    int32_t count() const { return count_; }
    const char* entry(int32_t index) const;

    int32_t selection = -1;  // -1: nothing selected

private:
    ByteString entries_;  // each entry followed by its NUL
    int32_t count_ = 0;
};

// Modes below 16 bits per pixel or 640 x 480 pixels are never offered.
bool isOfferedMode(const DisplayModeRecord& mode);

// While the option is off, or no resolution is stored, the stored mode follows
// the desktop's.
bool followsDesktopMode(int32_t useDisplayMode, int32_t width, int32_t height);

// Each offered resolution once, in the driver's order; the stored one selected,
// else the first.
ChoiceList resolutionChoices(DisplayModeEnumerator enumerate, int32_t width, int32_t height);

// The depths and refresh rates that the driver offers at one resolution. The
// stored refresh rate is selected when offered; the depth list selects its last
// entry, whatever depth is stored.
struct ModeDetailChoices {
    ChoiceList depths;
    ChoiceList refreshRates;
};
ModeDetailChoices modeDetailChoices(DisplayModeEnumerator enumerate, int32_t width, int32_t height,
                                    int32_t bitsPerPixel, int32_t refreshRate);

// Entry texts. Each ends in a word, so that no entry is the beginning of another.
ByteString resolutionText(int32_t width, int32_t height);
ByteString depthText(int32_t bitsPerPixel);
ByteString refreshText(int32_t refreshRate);

// Reading entries back: the numbers that parse are stored, the others keep their
// values. Each returns how many numbers it read.
int parseResolution(const char* text, int32_t& width, int32_t& height);
int parseModeNumber(const char* text, int32_t& number);
