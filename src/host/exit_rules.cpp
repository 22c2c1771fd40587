/*
 * Maps an input event, the run mode and the flags to a response, and separately decides how a
 * close request is answered. Between calls the rules remember the last mouse position and the
 * number of moves.
 */
#include "host/exit_rules.h"

InputResponse ExitRules::respond(InputEvent event, int32_t x, int32_t y) {
    bool fullScreen = mode == FullScreen;
    bool anyInputEnds = fullScreen && !passwordDialogOpen && !escapeOnly;
    switch (event) {
        case InputEvent::Deactivated:
            // Losing activation ends a full-screen run even with escapeOnly set.
            return fullScreen && !passwordDialogOpen ? InputResponse::RequestClose : InputResponse::None;
        case InputEvent::KeyOrButtonDown:
            return anyInputEnds ? InputResponse::RequestClose : InputResponse::None;
        case InputEvent::EscapeReleased:
            // Without escapeOnly, a full-screen run has already answered the key's press, so its
            // release is ignored.
            if (mode != Windowed && !escapeOnly) return InputResponse::None;
            if (!fullScreen) return InputResponse::Quit;
            return passwordDialogOpen ? InputResponse::None : InputResponse::RequestClose;
        case InputEvent::MouseMoved:
            if (!anyInputEnds || (x == lastMouseX && y == lastMouseY)) return InputResponse::None;
            lastMouseX = x;
            lastMouseY = y;
            return ++mouseMoveCount > 5 ? InputResponse::RequestClose : InputResponse::None;
    }
    return InputResponse::None;
}

CloseDecision decideClose(bool closeRequested, bool passwordDialogOpen, uint32_t nowTick, uint32_t createTick) {
    if (!closeRequested || passwordDialogOpen) return CloseDecision::Ignore;
    // Created at tick 0xFFFFFF00 and asked at 0x100, the difference is 512 ms: still within the
    // grace period.
    return nowTick - createTick <= passwordGraceSeconds * 1000 ? CloseDecision::DestroyNow : CloseDecision::AskPassword;
}
