#pragma once
// RenderDevice: turns images into OpenGL textures and draws meshes and lines of
// text with the current rendering context. It keeps no state of its own: an
// image carries its texture name.

#include <windows.h>

#include <GL/gl.h>

#include "common/printf_format.h"
#include "graphics/streamable.h"

// The maximum texture size and the debugger output, through a table that tests
// replace (the mechanism: common/system_calls.h).
struct RenderDeviceCalls {
    void(WINAPI* getIntegerv)(GLenum name, GLint* value);
    void(WINAPI* outputDebugString)(LPCSTR text);
};
extern RenderDeviceCalls renderDeviceCalls;

class RenderDevice {
public:
    // Binds the image's texture, making it first when there is none or the image
    // changed. An image larger than the maximum texture size is rescaled first.
    HRESULT bindImage(Image* image);
    // S_FALSE when the image has no texture.
    HRESULT deleteTexture(Image* image);

    HRESULT loadMatrix(const float* matrix);
    HRESULT setCapability(GLenum capability, bool on);
    HRESULT setProjection2D(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    HRESULT drawMesh(const Mesh* mesh);
    // Draws the formatted text (cut at 1023 characters) with its lower left corner
    // at (x, y), moved left by the alignment (text_alignment); S_FALSE when empty.
    // A finished text goes in as the argument of "%s", never as the format.
    HRESULT drawText(float x, float y, int alignment, const char* format, ...) VIVARELL_PRINTF_FORMAT(5, 6);
};

// Formats into 1024 characters and passes the text to the debugger output.
void debugPrint(const char* format, ...) VIVARELL_PRINTF_FORMAT(1, 2);
