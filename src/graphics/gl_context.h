#pragma once
// Giving a window's device context an OpenGL rendering context, and taking it away.

#include <windows.h>

// Sets the best pixel format on dc, creates a context into *context (also when it
// then fails) and makes it current. The pixel format index goes to *pixelFormat
// when that is not null. Pixel-format failures are shown in a message box.
bool createGlContext(HDC dc, HGLRC* context, int* pixelFormat);

// Makes no context current on dc, then deletes the context; the deletion is not
// attempted when the first step fails.
bool releaseGlContext(HDC dc, HGLRC context);

// Owns a rendering context: when it goes, no context is current on its device
// context and the context is deleted, even when making none current fails.
class ScopedGlContext {
public:
    ScopedGlContext(HDC dc, HGLRC context) : dc_(dc), context_(context) {}
    ScopedGlContext(ScopedGlContext&& other) noexcept : dc_(other.dc_), context_(other.context_) {
        other.context_ = nullptr;
    }
    ScopedGlContext& operator=(ScopedGlContext&&) = delete;
    ~ScopedGlContext();

private:
    HDC dc_;
    HGLRC context_;
};

// The system calls behind both, and the one that presents a frame, replaceable
// by tests that need a driver that answers differently or want to see a frame
// before it is presented.
struct GlContextFunctions {
    int(WINAPI* describePixelFormat)(HDC dc, int index, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
    int(WINAPI* choosePixelFormat)(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
    BOOL(WINAPI* setPixelFormat)(HDC dc, int index, const PIXELFORMATDESCRIPTOR* descriptor);
    HGLRC(WINAPI* createContext)(HDC dc);
    BOOL(WINAPI* makeCurrent)(HDC dc, HGLRC context);
    BOOL(WINAPI* deleteContext)(HGLRC context);
    BOOL(WINAPI* swapBuffers)(HDC dc);
};
extern GlContextFunctions glContextFunctions;
