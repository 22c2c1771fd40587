/*
 * Steps a layered window's opacity by elapsed time; step relies on begin having found the optional
 * system call.
 */
#include "host/fade_in.h"

#include "common/system_calls.h"
#include "host/fade.h"
#include "host/host_calls.h"

namespace {

void setOpacity(HWND window, int32_t opacity) {
    hostOptionalCalls.SetLayeredWindowAttributes(window, 0, BYTE(opacity), LWA_ALPHA);
}

}  // namespace

void FadeIn::begin(HWND window) {
    fading_ = hostOptionalCalls.SetLayeredWindowAttributes != nullptr;
    if (fading_) setOpacity(window, 1);
}

bool FadeIn::step(HWND window) {
    // The clock starts with the first step, so time spent between begin and that frame does not
    // shorten the fade.
    if (!timer_) timer_.emplace(clockCalls);
    const int32_t opacity = fadeOpacity(timer_->elapsedSeconds());
    setOpacity(window, opacity);
    if (opacity < opaque) return false;
    fading_ = false;
    return true;
}
