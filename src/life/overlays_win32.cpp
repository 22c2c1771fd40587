#include "life/overlays.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/system_calls.h"
#include "graphics/bitmap_text.h"
#include "graphics/packed_resource.h"

DateTimeCalls dateTimeCalls = {GetLocalTime, GetDateFormatA, GetTimeFormatA};

namespace {

constexpr float identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The GL state that the text is drawn in, over whatever the cells left, for as
// long as it lives; the cells of the next frame find the state they had.
class TextState {
public:
    TextState(RenderDevice& device, Image& font) {
        // Without the font the text would be blank boxes over the colony.
        if (FAILED(device.bindImage(&font)) || font.textureName == 0) return;
        ready_ = true;
        device.loadMatrix(identityMatrix);
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
        // The text's vertex arrays point into a mesh that is gone once it is drawn.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);

        device.setCapability(GL_DEPTH_TEST, false);
        device.setCapability(GL_BLEND, true);
        device.setCapability(GL_TEXTURE_2D, true);
        device.setCapability(GL_LIGHTING, false);
        device.setCapability(GL_CULL_FACE, false);
        // White text added to what lies below, weighted by the glyph's coverage.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        device.setProjection2D(0.0f, overlay_layout::width, 0.0f, overlay_layout::height, -1.0f, 1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    ~TextState() {
        if (!ready_) return;
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopClientAttrib();
        glPopAttrib();
    }
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace

// In the user's default locale: its short date and its time format.
bool Overlays::DateTimeTexts::read() {
    SYSTEMTIME now = {};
    dateTimeCalls.getLocalTime(&now);
    minute = now.wMinute;
    millisecond = now.wMilliseconds;
    if (dateTimeCalls.getDateFormat(0, 0, &now, nullptr, date, sizeof date) != 0 &&
        dateTimeCalls.getTimeFormat(0, 0, &now, nullptr, time, sizeof time) != 0)
        return true;
    date[0] = time[0] = '\0';
    return false;
}

bool Overlays::DateTimeTexts::sameTexts(const DateTimeTexts& other) const {
    return std::strcmp(date, other.date) == 0 && std::strcmp(time, other.time) == 0 &&
           dateTimeLines(minute).dateY == dateTimeLines(other.minute).dateY;
}

void Overlays::start(bool showFrameRate, bool showDateTime) {
    showFrameRate_ = showFrameRate;
    showDateTime_ = showDateTime;
    frameRateTimer_.reset();
    frameRateCount_ = FrameRateCount();
    shownDateTime_ = DateTimeTexts();
}

void Overlays::loadFont() {
    if (SUCCEEDED(loadPackedResource(GetModuleHandleA(nullptr), "F", "RT_RCDATA", fontImage_)))
        renderDevice_.bindImage(&fontImage_);
}

void Overlays::releaseFontTexture(bool contextCurrent) {
    if (contextCurrent) renderDevice_.deleteTexture(&fontImage_);
    fontImage_.textureName = 0;
}

void Overlays::countFrame() {
    if (!frameRateTimer_) frameRateTimer_.emplace(clockCalls);
    if (frameRateCount_.countFrame(frameRateTimer_->elapsedSeconds())) frameRateTimer_->restart();
}

void Overlays::draw() {
    if (showFrameRate_) countFrame();
    DateTimeTexts dateTime;
    const bool showsDateTime = showDateTime_ && dateTime.read();
    shownDateTime_ = dateTime;
    if (!showFrameRate_ && !showsDateTime) return;
    TextState state(renderDevice_, fontImage_);
    if (!state.ready()) return;
    using namespace overlay_layout;
    if (showFrameRate_)
        renderDevice_.drawText(frameRateX, upperLineY, text_alignment::left, "%d fps",
                               int(frameRateCount_.shownFrameRate));
    if (showsDateTime) {
        const DateTimeLines lines = dateTimeLines(dateTime.minute);
        renderDevice_.drawText(dateTimeRight, lines.dateY, text_alignment::right, "%s", dateTime.date);
        renderDevice_.drawText(dateTimeRight, lines.timeY, text_alignment::right, "%s", dateTime.time);
    }
}

double Overlays::secondsUntilChange() {
    double until = HUGE_VAL;
    // A frame that finds more than a second gone ends the period.
    if (showFrameRate_ && frameRateTimer_) until = 1.0 - frameRateTimer_->elapsedSeconds();
    if (showDateTime_) {
        DateTimeTexts now;
        now.read();
        if (!now.sameTexts(shownDateTime_)) return 0.0;
        until = std::min(until, double(1000 - now.millisecond) * 0.001);
    }
    return until;
}

bool Overlays::drawLine(float x, float y, int alignment, const char* text) {
    TextState state(renderDevice_, fontImage_);
    if (!state.ready()) return false;
    renderDevice_.drawText(x, y, alignment, "%s", text);
    return true;
}
