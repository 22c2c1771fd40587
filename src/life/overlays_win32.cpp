// The frame-rate and date/time overlays, drawn over the cells with the packed
// bitmap font.

#include <GL/gl.h>

#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "graphics/bitmap_text.h"
#include "graphics/packed_resource.h"
#include "life/life_effect.h"

DateTimeCalls dateTimeCalls = {GetLocalTime, GetDateFormatA, GetTimeFormatA};

namespace {

constexpr float identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

void LifeEffect::loadOverlayFont() {
    if (SUCCEEDED(loadPackedResource(GetModuleHandleA(nullptr), "F", "RT_RCDATA", fontImage)))
        renderDevice.bindImage(&fontImage);
}

bool LifeEffect::beginOverlay() {
    // Without the font the text would be blank boxes over the colony.
    if (FAILED(renderDevice.bindImage(&fontImage)) || fontImage.textureName == 0) return false;
    renderDevice.loadMatrix(identityMatrix);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    // The text's vertex arrays point into a mesh that is gone once it is drawn.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);

    renderDevice.setCapability(GL_DEPTH_TEST, false);
    renderDevice.setCapability(GL_BLEND, true);
    renderDevice.setCapability(GL_TEXTURE_2D, true);
    renderDevice.setCapability(GL_LIGHTING, false);
    renderDevice.setCapability(GL_CULL_FACE, false);
    // White text added to what lies below, weighted by the glyph's coverage.
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    renderDevice.setProjection2D(0.0f, overlay_layout::width, 0.0f, overlay_layout::height, -1.0f, 1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

void LifeEffect::endOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
}

void LifeEffect::drawFrameRate() {
    if (!showFrameRate) return;
    if (!frameRateTimer) frameRateTimer.emplace(clockCalls);
    if (frameRateCount.countFrame(frameRateTimer->elapsedSeconds())) frameRateTimer->restart();
    if (!beginOverlay()) return;
    ScrambledText format(scrambled::frameRateFormat);
    renderDevice.drawText(overlay_layout::frameRateX, overlay_layout::upperLineY, text_alignment::left, format.text(),
                          int(frameRateCount.shownFrameRate));
    endOverlay();
}

void LifeEffect::drawDateTime() {
    if (!showDateTime) return;
    SYSTEMTIME now = {};
    dateTimeCalls.getLocalTime(&now);
    // The reading in the user's default locale, in its short date and its time
    // format: the same reading that picks the lines below.
    char date[256] = {};
    char time[256] = {};
    if (dateTimeCalls.getDateFormat(0, 0, &now, nullptr, date, sizeof date) == 0) return;
    if (dateTimeCalls.getTimeFormat(0, 0, &now, nullptr, time, sizeof time) == 0) return;
    if (!beginOverlay()) return;
    const DateTimeLines lines = dateTimeLines(now.wMinute);
    renderDevice.drawText(overlay_layout::dateTimeRight, lines.dateY, text_alignment::right, "%s", date);
    renderDevice.drawText(overlay_layout::dateTimeRight, lines.timeY, text_alignment::right, "%s", time);
    endOverlay();
}
