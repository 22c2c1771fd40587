#pragma once
// Effect: what the saver shows. The host runs it in the saver window of the
// Preview, FullScreen and Windowed modes: start once the window exists, a frame
// whenever the picture changes, stop before the window goes. Its settings and its
// page of the settings dialog are its own business.

#include <windows.h>

#include "saver/run_mode.h"
#include "saver/saver_settings.h"

class Effect {
public:
    Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    virtual ~Effect() = default;

    // The window exists and dc is its device context: prepare to draw there, by the
    // host's settings. False ends the run before its first frame (what start made
    // is released by stop or by the effect's own end).
    virtual bool start(HWND window, HDC dc, RunMode mode, const SaverSettings& settings) = 0;
    // The fade-in replaced the window by an ordinary one: draw there from now on.
    virtual bool attachWindow(HWND window, HDC dc) = 0;
    // A frame of the main loop: the next generation when it is due, then the
    // picture, if it differs from the one shown or was invalidated. False ends
    // the main loop.
    virtual bool drawFrame(HWND window, HDC dc) = 0;
    // The picture shown is gone or must be drawn again (the window was exposed,
    // or fades in): the next frame draws it whether or not it changed.
    virtual void invalidate() {}
    // Seconds from now until the picture changes by itself (HUGE_VAL: not
    // before something else happens); 0 or less when a frame would draw now.
    // The host need not ask for a frame before then. An effect that does not
    // say gets a frame at every frame time.
    virtual double secondsUntilChange() { return 0.0; }
    // The time between frames that the host holds to (0: as fast as frames
    // come): the effect may show its frames in step with the display where that
    // is no faster.
    virtual void setFrameInterval(float) {}
    // The client area changed size, or in the FullScreen mode the monitors changed.
    virtual void resize(HWND window) = 0;
    // The run is over: release what start made.
    virtual void stop() = 0;
};
