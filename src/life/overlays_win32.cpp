#include "life/overlays.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/system_calls.h"
#include "graphics/bitmap_text.h"
#include "graphics/packed_resource.h"

DateTimeCalls dateTimeCalls = {GetLocalTime, GetDateFormatA, GetTimeFormatA};

namespace {

constexpr float identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The GL state that the text is drawn in, over whatever the cells left, for as
// long as it lives, in a projection of width x height units from the bottom
// left of the viewport; the cells of the next frame find the state they had.
class TextState {
public:
    TextState(RenderDevice& device, Image& font, float width, float height) : device_(device) {
        // Without the font the text would be blank boxes over the colony.
        if (FAILED(device.bindImage(&font)) || font.textureName == 0) return;
        ready_ = true;
        device.loadMatrix(identityMatrix);
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT);
        // The text's vertex arrays point into a mesh that is gone once it is drawn.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);

        device.setCapability(GL_DEPTH_TEST, false);
        device.setCapability(GL_BLEND, true);
        device.setCapability(GL_LIGHTING, false);
        device.setCapability(GL_CULL_FACE, false);
        // The font's colours are its coverage, as is its alpha: colours scaled
        // by the alpha, drawn over what lies below.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        device.setProjection2D(0.0f, width, 0.0f, height, -1.0f, 1.0f);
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

    // A line of text (its first length characters) with its lower left corner
    // at (x, y) less the alignment, over a dim box that keeps it readable over
    // any cells, both at the opacity given.
    void drawLine(float x, float y, int alignment, const char* text, int32_t length, float opacity) {
        using namespace overlay_layout;
        if (length <= 0) return;
        float left = x;
        if (alignment & text_alignment::centred) left -= float(length) * 0.5f;
        if (alignment & text_alignment::right) left -= float(length);
        device_.setCapability(GL_TEXTURE_2D, false);
        glColor4f(0.0f, 0.0f, 0.0f, backingAlpha * opacity);
        glRectf(left - backingMargin, y, left + float(length) + backingMargin, y + 1.0f);
        device_.setCapability(GL_TEXTURE_2D, true);
        const float grey = textGrey.red * opacity;
        glColor4f(grey, grey, grey, opacity);
        device_.drawText(x, y, alignment, "%.*s", int(length), text);
    }
    void drawLine(float x, float y, int alignment, const char* text) {
        drawLine(x, y, alignment, text, int32_t(std::strlen(text)), 1.0f);
    }
    // The labels' boxes in one draw, then their characters in another, in the current projection.
    void drawLabels(const LabelQuads& quads) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        device_.setCapability(GL_TEXTURE_2D, false);
        glVertexPointer(2, GL_FLOAT, 0, quads.boxCorners().data());
        glColorPointer(4, GL_FLOAT, 0, quads.boxColours().data());
        glDrawArrays(GL_QUADS, 0, GLsizei(quads.boxCorners().size() / 2));
        device_.setCapability(GL_TEXTURE_2D, true);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, quads.glyphCorners().data());
        glTexCoordPointer(2, GL_FLOAT, 0, quads.glyphTexCoords().data());
        glColorPointer(4, GL_FLOAT, 0, quads.glyphColours().data());
        glDrawArrays(GL_QUADS, 0, GLsizei(quads.glyphCorners().size() / 2));
    }

private:
    RenderDevice& device_;
    bool ready_ = false;
};

// Text over every colony's part of the window, not only the last one drawn:
// made for the first line, since most frames have none. False without a font.
bool overWholeClient(std::optional<TextState>& state, RenderDevice& device, Image& font, int32_t clientWidth,
                     int32_t clientHeight) {
    if (state) return state->ready();
    state.emplace(device, font, float(clientWidth), float(clientHeight));
    if (!state->ready()) return false;
    glViewport(0, 0, clientWidth, clientHeight);
    device.setCapability(GL_SCISSOR_TEST, false);
    return true;
}

// A projection in characters of the size given whose origin is the client
// pixel (left, bottom), counted from the bottom left.
void projectCharactersFrom(RenderDevice& device, float left, float bottom, float characterWidth, float characterHeight,
                           int32_t clientWidth, int32_t clientHeight) {
    device.setProjection2D(-left / characterWidth, (float(clientWidth) - left) / characterWidth,
                           -bottom / characterHeight, (float(clientHeight) - bottom) / characterHeight, -1.0f, 1.0f);
}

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
    using namespace overlay_layout;
    TextState state(renderDevice_, fontImage_, width, height);
    if (!state.ready()) return;
    if (showFrameRate_) {
        char frameRate[24];
        std::snprintf(frameRate, sizeof frameRate, "%d fps", int(frameRateCount_.shownFrameRate));
        state.drawLine(frameRateX, upperLineY, text_alignment::left, frameRate);
    }
    if (showsDateTime) {
        const DateTimeLines lines = dateTimeLines(dateTime.minute);
        state.drawLine(dateTimeRight, lines.dateY, text_alignment::right, dateTime.date);
        state.drawLine(dateTimeRight, lines.timeY, text_alignment::right, dateTime.time);
    }
}

void Overlays::drawCaptions(Colonies& colonies, int32_t clientWidth, int32_t clientHeight, int32_t dpi) {
    std::optional<TextState> state;
    for (size_t index = 0; index < colonies.size(); ++index) {
        Caption& caption = colonies[index].caption;
        const float opacity = caption.opacityToDraw(clockCalls);
        if (opacity <= 0.0f) continue;
        if (!overWholeClient(state, renderDevice_, fontImage_, clientWidth, clientHeight)) return;
        // In characters from the caption's lower left corner, so that a line
        // is drawn as the overlays' lines are.
        const CaptionLayout layout = captionLayout(colonies[index].area, clientHeight, dpi);
        projectCharactersFrom(renderDevice_, layout.left, layout.bottom, layout.characterWidth, layout.characterHeight,
                              clientWidth, clientHeight);
        const CaptionText text = fittedCaption(caption.text(), layout.charactersPerLine);
        for (int32_t line = 0; line < text.lineCount; ++line) {
            const int32_t length = std::min(int32_t(std::strlen(text.lines[line])), layout.charactersPerLine);
            state->drawLine(0.0f, float(text.lineCount - 1 - line), text_alignment::left, text.lines[line], length,
                            opacity);
        }
    }
}

std::vector<PixelRect> Overlays::reservedOver(ShownColony& shown, int32_t clientHeight, int32_t dpi) {
    std::vector<PixelRect> reserved;
    if (shown.primary && (showFrameRate_ || showDateTime_)) reserved.push_back(overlayLinesRect(shown.area));
    if (shown.caption.opacityToDraw(clockCalls) <= 0.0f) return reserved;
    // The lines as drawCaptions breaks them; captionRect cuts them at the width.
    const CaptionLayout layout = captionLayout(shown.area, clientHeight, dpi);
    const CaptionText text = fittedCaption(shown.caption.text(), layout.charactersPerLine);
    int32_t lengths[CaptionText::maxLines] = {};
    for (int32_t line = 0; line < text.lineCount; ++line) lengths[line] = int32_t(std::strlen(text.lines[line]));
    reserved.push_back(captionRect(layout, lengths, text.lineCount, clientHeight));
    return reserved;
}

int32_t Overlays::drawLabels(Colonies& colonies, int32_t clientWidth, int32_t clientHeight, int32_t dpi) {
    const LabelCharacters characters = labelCharacters(dpi);
    const double seconds = colonies.runSeconds();
    labelQuads_.clear();
    for (size_t index = 0; index < colonies.size(); ++index) {
        ShownColony& shown = colonies[index];
        if (shown.labels.empty()) continue;
        const LabelPlacing placing = {shown.area, reservedOver(shown, clientHeight, dpi), characters.width,
                                      characters.height,
                                      [&](const CellBounds& cells) { return windowPixelsOf(shown, cells); }};
        labelQuads_.add(shown.labels.place(placing, shown.shownGeneration, seconds), clientHeight);
    }
    if (labelQuads_.labels() == 0) return 0;
    std::optional<TextState> state;
    if (!overWholeClient(state, renderDevice_, fontImage_, clientWidth, clientHeight)) return 0;
    renderDevice_.setProjection2D(0.0f, float(clientWidth), 0.0f, float(clientHeight), -1.0f, 1.0f);
    state->drawLabels(labelQuads_);
    return labelQuads_.labels();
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
    TextState state(renderDevice_, fontImage_, overlay_layout::width, overlay_layout::height);
    if (!state.ready()) return false;
    state.drawLine(x, y, alignment, text);
    return true;
}
