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
