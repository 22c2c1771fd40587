#pragma once
// Giving a window's device context an OpenGL rendering context, and taking it away.

#include <windows.h>

#include <cstdint>

// Pixel formats, rendering contexts and presenting a frame, through a table that
// tests replace (the mechanism: common/system_calls.h).
struct GlContextCalls {
    int(WINAPI* describePixelFormat)(HDC dc, int index, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
    int(WINAPI* choosePixelFormat)(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
    BOOL(WINAPI* setPixelFormat)(HDC dc, int index, const PIXELFORMATDESCRIPTOR* descriptor);
    HGLRC(WINAPI* createContext)(HDC dc);
    BOOL(WINAPI* makeCurrent)(HDC dc, HGLRC context);
    BOOL(WINAPI* deleteContext)(HGLRC context);
    BOOL(WINAPI* swapBuffers)(HDC dc);
    // Extension entry points of the current context, and the display's refresh rate.
    PROC(WINAPI* getProcAddress)(LPCSTR name);
    int(WINAPI* getDeviceCaps)(HDC dc, int index);
};
extern GlContextCalls glContextCalls;

// Sets the best pixel format on dc, creates a context into *context (also when it
// then fails) and makes it current. The pixel format index goes to *pixelFormat
// when that is not null. Pixel-format failures are shown in a message box.
bool createGlContext(HDC dc, HGLRC* context, int* pixelFormat);

// Makes no context current on dc, then deletes the context; the deletion is not
// attempted when the first step fails.
bool releaseGlContext(HDC dc, HGLRC context);

// Owns a rendering context made on a window's device context, and releases it in
// one place: reset makes no context current on the device context and deletes
// the context; when the owner goes, the context is deleted even if it could not
// be made not current.
class GlContext {
public:
    GlContext() = default;
    ~GlContext() { release(true); }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Releases any context held, then makes one current on dc; false when none
    // could be (a context made but not made current is deleted again).
    bool create(HDC dc);
    // False, keeping the context, when it cannot be made not current.
    bool reset() { return release(false); }

    // Where the driver offers WGL_EXT_swap_control, makes each present of this
    // current context wait for interval refreshes of the display; false where
    // it does not.
    bool setSwapInterval(int32_t interval);

    HGLRC get() const { return context_; }
    HDC dc() const { return dc_; }
    bool isCurrent() const { return context_ != nullptr && wglGetCurrentContext() == context_; }

private:
    bool release(bool evenIfStillCurrent);

    HDC dc_ = nullptr;
    HGLRC context_ = nullptr;
};
