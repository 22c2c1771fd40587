/*
 * Shows the effect's settings on the page's controls and writes each change back to the settings
 * in memory at once. One pass puts the settings into the controls; after that every change arrives
 * as a dialog message. Scrolling goes to the slider bindings, and clicks reach the settings by
 * control id. The colour swatches have no picture of their own: they are painted over the page on
 * its WM_PAINT, so a changed colour shows only after a redraw. One table ties each swatch to its
 * setting, and painting, cursor, click and colour choice all loop over it.
 */
#include "life/settings_page.h"

#include <commctrl.h>

#include "common/resource_ids.h"
#include "common/scoped_handles.h"
#include "common/system_calls.h"
#include "config/common_dialog_calls.h"
#include "config/dialog_tools.h"

namespace {

// Each row pairs a control with a pointer to a member, so the loops reach the colour through
// settings_.*colour without a case for each swatch. A further swatch needs a row here and, for its
// hint, one in the tooltip list of fill.
const struct {
    int controlId;
    int32_t LifeSettings::*colour;
} swatches[] = {
    {IDC_YOUNG_SWATCH, &LifeSettings::youngColour},
    {IDC_MID_SWATCH, &LifeSettings::midColour},
    {IDC_OLD_SWATCH, &LifeSettings::oldColour},
    {IDC_BACKGROUND_SWATCH, &LifeSettings::backgroundColour},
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

// RDW_UPDATENOW has the WM_PAINT handled before the call returns, so the swatches show the current
// colours at once instead of when the queue next runs empty.
void redraw(HWND page) { RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

// Fills the area of the control through the page's device context, so the rectangle must be in the
// page's client coordinates. A control at (20, 30) with a client area of 40 by 15 gives the
// rectangle 20, 30, 60, 45.
void paintSwatch(HWND page, HDC dc, int controlId, int32_t colour) {
    HWND control = GetDlgItem(page, controlId);
    POINT origin = {0, 0};
    MapWindowPoints(control, page, &origin, 1);
    RECT area = {};
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height that are
    // added to the mapped origin.
    GetClientRect(control, &area);
    RECT fill = {origin.x, origin.y, origin.x + area.right, origin.y + area.bottom};
    // The setting holds a COLORREF, with red in the lowest byte: 0x0000FF is pure red.
    ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(COLORREF(colour)));
    FillRect(dc, &fill, brush.get());
}

// Gives back the colour it was passed when the dialog is cancelled or fails, so callers can store
// the result without a test. The sixteen custom colours that the dialog requires live only for
// this call: they start black each time and are not kept.
int32_t pickColour(HWND owner, int32_t colour) {
    COLORREF customColours[16] = {};
    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.rgbResult = COLORREF(colour);
    request.lpCustColors = customColours;
    // CC_RGBINIT makes the dialog open on rgbResult, the present colour.
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    return commonDialogCalls.chooseColor(&request) ? int32_t(request.rgbResult) : colour;
}

}  // namespace

// Puts the present settings into the controls. The bindings receive the addresses of the settings'
// fields, so the settings object must outlive this page.
void LifeSettingsPage::fill(HWND page) {
    const TooltipText tips[] = {
        {IDC_YOUNG_SWATCH, "Color of the cells when they are young."},
        {IDC_MID_SWATCH, "Color of the cells when they are middle age."},
        {IDC_OLD_SWATCH, "Color of the cells when they are old."},
        {IDC_OUTLINED, "If checked then an outlined box is drawn, otherwise a solid box is drawn."},
        {IDC_ROUNDED,
         "If checked rounded instead of square dots are drawn, this may not work on some graphics "
         "cards."},
        {IDC_SPEED_SLIDER,
         "How fast the animation will update.  NOTE This is limited by the target framerate setting "
         "under the Misc tab, set that to Unlimited for the fastest simulation."},
        {IDC_SIZE_SLIDER, "How large the effects will be."},
        {IDC_RANDOM_COLOURS, "If checked a random color is used for each different cell stage."},
        {IDC_BACKGROUND_SWATCH, "Color of the background behind the cells."},
        {IDC_RULES, "Shows the rules by which the cells are born, live and die."},
    };
    attachTooltips(page, tips);
    // Both sliders run from 0 to 100 and write to whole-number settings.
    sliderBindings_.bindSlider(
        page, {IDC_SPEED_SLIDER, IDC_SPEED_VALUE, 0, 100, 1, nullptr, &settings_.animationSpeed, nullptr});
    sliderBindings_.bindSlider(page,
                               {IDC_SIZE_SLIDER, IDC_SIZE_VALUE, 0, 100, 1, nullptr, &settings_.effectSize, nullptr});
    setCheck(page, IDC_OUTLINED, settings_.drawOutlined);
    setCheck(page, IDC_ROUNDED, settings_.drawRounded);
    setCheck(page, IDC_RANDOM_COLOURS, settings_.randomColours);
    // Needs both bindings in place, since it sets the trackbars from what has been bound so far.
    sliderBindings_.applySliders();
    redraw(page);
}

// Returns 1 only for the trackbars' scrolling; every other path returns 0, even when the message
// was acted on.
INT_PTR LifeSettingsPage::handleMessage(const DialogMessage& message) {
    // The trackbars are this page's alone.
    if (message.message == WM_HSCROLL) {
        // Reading must come first: it stores the new positions in the settings, and applying then
        // shows what was stored. The other way round, the old setting would move the trackbar back
        // and the user's change would be lost.
        sliderBindings_.readSliders();
        sliderBindings_.applySliders();
        return 1;
    }
    // Everything below needs the page on show; scrolling has already been dealt with above.
    if (!message.pageShown) return 0;
    HWND page = message.page;
    switch (message.message) {
        case WM_PAINT:
            // Only the page's own paint: another window's device context would put
            // the swatches in the wrong place.
            if (message.window != page) return 0;
            for (const auto& swatch : swatches)
                paintSwatch(page, message.paintDc, swatch.controlId, settings_.*swatch.colour);
            return 0;
        case WM_COMMAND:
            // The low word of wParam is the id of the control that sent the command.
            if (message.window == page) handleCommand(page, LOWORD(message.wParam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            for (const auto& swatch : swatches) showHandCursorOver(GetDlgItem(page, swatch.controlId));
            // A click counts when the button is released; pressing and moving go no further than
            // the cursor check.
            if (message.message == WM_LBUTTONUP)
                for (const auto& swatch : swatches) clickIfCursorOver(page, swatch.controlId);
            return 0;
    }
    return 0;
}

// Each id is tested on its own, and one that matches nothing changes nothing. Check boxes are read
// back from the control instead of flipping the setting, so the two cannot drift apart.
void LifeSettingsPage::handleCommand(HWND page, int controlId) {
    for (const auto& swatch : swatches)
        if (controlId == swatch.controlId) {
            // The dialog is modal, so the redraw waits for the user's choice; after a cancel it
            // paints the same colour again.
            settings_.*swatch.colour = pickColour(page, settings_.*swatch.colour);
            redraw(page);
        }
    if (controlId == IDC_OUTLINED) settings_.drawOutlined = readCheck(page, IDC_OUTLINED);
    if (controlId == IDC_RANDOM_COLOURS) settings_.randomColours = readCheck(page, IDC_RANDOM_COLOURS);
    if (controlId == IDC_ROUNDED) settings_.drawRounded = readCheck(page, IDC_ROUNDED);
    if (controlId == IDC_RULES) messageBoxCalls.show(page, rulesText, "Vivarell Rules", MB_OK);
}
