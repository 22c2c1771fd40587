// The effect's own page of the settings dialog, captioned "Settings": the colour
// swatches, the drawing switches and the speed and size sliders.

#include <windows.h>

#include <commctrl.h>

#include "common/system_calls.h"
#include "config/dialog_tools.h"
#include "config/settings_dialog.h"
#include "life/life_effect.h"

namespace {

constexpr const char* pageCaption = "Settings";
constexpr int pageTemplateId = 111;

enum ControlId {
    youngSwatch = 1006,
    midSwatch = 1008,
    oldSwatch = 1010,
    backgroundSwatch = 1011,
    outlinedBox = 1013,
    randomBox = 1014,
    roundedBox = 1015,
    rulesButton = 1033,
    speedSlider = 1098,
    speedLabel = 1099,
    sizeSlider = 1102,
    sizeLabel = 1103,
};

const struct {
    int controlId;
    int32_t LifeEffect::*colour;
} swatches[] = {
    {youngSwatch, &LifeEffect::youngColour},
    {midSwatch, &LifeEffect::midColour},
    {oldSwatch, &LifeEffect::oldColour},
    {backgroundSwatch, &LifeEffect::backgroundColour},
};

constexpr const char* rulesText =
    "The rules of the original game of life:\r\n"
    "1) If the cell has two or three neighbors, it survives\r\n"
    "to the next generation.\r\n"
    "2) If the cell has one or zero neighbors, it dies from\r\n"
    "loneliness.\r\n"
    "3) If the cell has four or more neighbors, it dies from\r\n"
    "over population.\r\n"
    "4) If there is no cell and there are exactly three\r\n"
    "neighbor cells, a new cell is born.\r\n"
    "\r\n"
    "These basic rules yeild very interesting results and are\r\n"
    "mathmatically predictable, but given a random starting scenario\r\n"
    "they appear random in execution and quite evolving.\r\n"
    "They tend to let the system die out rather quickly though\r\n"
    "which is why a 5th rule was added to allow a much longer\r\n"
    "system life before having to restart.\r\n"
    "\r\n"
    "5) If the cell is older than 60 generations, then it\r\n"
    "dies and forms one child for each neighbor it has.\r\n";

void redraw(HWND page) { RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

}  // namespace

int32_t LifeEffect::beforeDialogMessage(HWND, UINT message, WPARAM, LPARAM) {
    if (message != UM_BUILDPAGES) return 0;
    if (pageSet.pageCount < maxPages) pageSet.addPage(pageTemplateId, pageCaption);
    pageSet.selectPage(pageSet.findPageIndex(pageTemplateId));
    return 0;
}

INT_PTR LifeEffect::afterDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
    HWND page = pageSet.findPage(pageTemplateId);
    if (message == UM_BUILDPAGES) {
        setUpSettingsPage(page);
        return 0;
    }
    if (message == WM_HSCROLL) {
        sliderBindings.readSliders();
        sliderBindings.applySliders();
        return 1;
    }
    if (pageSet.findPageIndex(pageTemplateId) != pageSet.currentPage) return 0;

    switch (message) {
        case WM_PAINT:
            // Only the page's own paint: another window's device context would put
            // the swatches in the wrong place.
            if (window != page) return 0;
            for (const auto& swatch : swatches)
                paintSwatch(page, dialogPaintDc, swatch.controlId, this->*swatch.colour);
            return 0;
        case WM_COMMAND: {
            if (window != page) return 0;
            const int controlId = LOWORD(wParam);
            for (const auto& swatch : swatches)
                if (controlId == swatch.controlId) {
                    this->*swatch.colour = pickColour(page, this->*swatch.colour);
                    redraw(page);
                }
            if (controlId == outlinedBox) drawOutlined = readCheck(page, outlinedBox);
            if (controlId == randomBox) randomColours = readCheck(page, randomBox);
            if (controlId == roundedBox) drawRounded = readCheck(page, roundedBox);
            if (controlId == rulesButton) messageBoxCalls.show(window, rulesText, "Vivarell Rules", MB_OK);
            return 0;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            for (const auto& swatch : swatches) showHandCursorOver(GetDlgItem(page, swatch.controlId));
            if (message == WM_LBUTTONUP)
                for (const auto& swatch : swatches) clickIfCursorOver(page, swatch.controlId);
            return 0;
    }
    return 0;
}

void LifeEffect::setUpSettingsPage(HWND page) {
    const struct {
        int controlId;
        const char* text;
    } tips[] = {
        {youngSwatch, "Color of the cells when they are young."},
        {midSwatch, "Color of the cells when they are middle age."},
        {oldSwatch, "Color of the cells when they are old."},
        {outlinedBox, "If checked then an outlined box is drawn, otherwise a solid box is drawn."},
        {roundedBox,
         "If checked rounded instead of square dots are drawn, this may not work on some graphics "
         "cards."},
        {speedSlider,
         "How fast the animation will update.  NOTE This is limited by the target framerate setting "
         "under the Misc tab, set that to Unlimited for the fastest simulation."},
        {sizeSlider, "How large the effects will be."},
        {randomBox, "If checked a random color is used for each different cell stage."},
    };
    for (const auto& tip : tips) attachTooltip(page, tip.controlId, tip.text);
    sliderBindings.bindSlider(page, speedSlider, speedLabel, 0, 100, 1, nullptr, &animationSpeed, nullptr);
    sliderBindings.bindSlider(page, sizeSlider, sizeLabel, 0, 100, 1, nullptr, &effectSize, nullptr);
    setCheck(page, outlinedBox, drawOutlined);
    setCheck(page, roundedBox, drawRounded);
    setCheck(page, randomBox, randomColours);
    sliderBindings.applySliders();
    redraw(page);
}

void LifeEffect::paintSwatch(HWND page, HDC dc, int controlId, int32_t colour) {
    HWND control = GetDlgItem(page, controlId);
    POINT origin = {0, 0};
    MapWindowPoints(control, page, &origin, 1);
    RECT area = {};
    GetClientRect(control, &area);
    RECT fill = {origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
    HBRUSH brush = CreateSolidBrush(COLORREF(colour));
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
}

int32_t LifeEffect::pickColour(HWND owner, int32_t colour) {
    COLORREF customColours[16] = {};
    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.rgbResult = COLORREF(colour);
    request.lpCustColors = customColours;
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    return commonDialogCalls.chooseColor(&request) ? int32_t(request.rgbResult) : colour;
}
