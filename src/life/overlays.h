#pragma once
// Overlays: the frame rate at the top left and the date and time at the top
// right, and the colonies' captions at the bottom left of each, drawn over the
// cells with the bitmap font that travels in the program's resources
// (life/overlay_layout.h places them), each line over a dim box.

#include <windows.h>

#include <optional>
#include <vector>

#include "common/frame_timer.h"
#include "graphics/render_device.h"
#include "graphics/streamable.h"
#include "life/colonies.h"
#include "life/label_quads.h"
#include "life/overlay_layout.h"

// The local time and its date and time texts, through a table that tests replace
// (the mechanism: common/system_calls.h).
struct DateTimeCalls {
    void(WINAPI* getLocalTime)(SYSTEMTIME* time);
    int(WINAPI* getDateFormat)(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCSTR picture, LPSTR text, int size);
    int(WINAPI* getTimeFormat)(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR text, int size);
};
extern DateTimeCalls dateTimeCalls;

class Overlays {
public:
    // What a run shows; frames are counted afresh.
    void start(bool showFrameRate, bool showDateTime);
    // Loads the font and makes its texture in the current rendering context.
    void loadFont();
    // Gives the font texture back while the context that made it is current (any
    // other context may hold an unrelated texture under its name); it is made
    // again in the next context. The picture stays.
    void releaseFontTexture(bool contextCurrent);

    // Counts the frame and draws what the run shows over the current viewport,
    // leaving the GL state as it found it.
    void draw();
    // Seconds from now until a text would differ from the one drawn last: the
    // frame rate at the end of its period, the time at the next second; 0 or
    // less when one does now, HUGE_VAL when nothing is shown.
    double secondsUntilChange();
    // Each colony's caption at the bottom left of its area, at the strength its
    // fade gives now, over the whole client area (of the size given).
    void drawCaptions(Colonies& colonies, int32_t clientWidth, int32_t clientHeight, int32_t dpi);
    // The labels of each colony's objects beside them (see ObjectLabels), at
    // the strength their fades give now, over the whole client area; how many it drew.
    int32_t drawLabels(Colonies& colonies, int32_t clientWidth, int32_t clientHeight, int32_t dpi);
    // One line of text as the overlays draw it; false without a font texture.
    bool drawLine(float x, float y, int alignment, const char* text);

    // What tests look at.
    const FrameRateCount& frameRateCount() const { return frameRateCount_; }
    bool counting() const { return frameRateTimer_.has_value(); }
    Image& fontImage() { return fontImage_; }

private:
    // The date and the time, made from one reading of the clock.
    struct DateTimeTexts {
        char date[256] = {};
        char time[256] = {};
        int32_t minute = 0;
        int32_t millisecond = 0;

        // False, with both texts empty, when either cannot be made.
        bool read();
        bool sameTexts(const DateTimeTexts& other) const;
    };

    void countFrame();
    // What a colony's labels leave free: its caption, and the overlays' lines over the primary.
    std::vector<PixelRect> reservedOver(ShownColony& shown, int32_t clientHeight, int32_t dpi);

    bool showFrameRate_ = false;
    bool showDateTime_ = false;
    std::optional<FrameTimer> frameRateTimer_;  // started by the first frame counted
    FrameRateCount frameRateCount_;
    DateTimeTexts shownDateTime_;
    Image fontImage_;
    RenderDevice renderDevice_;
    LabelQuads labelQuads_;  // kept from frame to frame, so that its arrays are not made anew
};
