/*
 * Gives a device context an OpenGL pixel format and a rendering context, and later takes that
 * context away. The steps run in a fixed order: choose a format, set it, create the context, make
 * it current. GlContext keeps the two handles and wraps these steps, so that a context which was
 * made but never became current is still deleted. Extension entry points are looked up for the
 * current context, so setSwapInterval refuses to run without one.
 */
#include "graphics/gl_context.h"

#include <GL/gl.h>

#include "common/system_calls.h"
#include "graphics/pixel_format.h"
#include "graphics/swap_control.h"

GlContextCalls glContextCalls = {DescribePixelFormat, ChoosePixelFormat, SetPixelFormat,
                                 wglCreateContext,    wglMakeCurrent,    wglDeleteContext,
                                 SwapBuffers,         wglGetProcAddress, GetDeviceCaps};

namespace {

PixelFormatRecord record(const PIXELFORMATDESCRIPTOR& descriptor) {
    return {descriptor.dwFlags, descriptor.iPixelType, descriptor.cColorBits, descriptor.cDepthBits};
}

bool fail(const char* message) {
    messageBoxCalls.show(nullptr, message, "Error", MB_OK);
    return false;
}

PIXELFORMATDESCRIPTOR fallbackDescriptor() {
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_GENERIC_ACCELERATED;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 32;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}

// Picks the pixel format index and fills its descriptor; 0 after a reported failure.
int choosePixelFormat(HDC dc, PIXELFORMATDESCRIPTOR& descriptor) {
    PixelFormatChoice choice;
    // Format indices start at 1, and a result of 0 past the last format ends the loop.
    for (int index = 1; glContextCalls.describePixelFormat(dc, index, sizeof descriptor, &descriptor) != 0; ++index)
        choice.consider(index, record(descriptor));
    if (choice.bestIndex != 0) {
        // The loop overwrote descriptor with each format in turn, so the winner is described again
        // before the caller hands it to SetPixelFormat.
        if (glContextCalls.describePixelFormat(dc, choice.bestIndex, sizeof descriptor, &descriptor) != 0)
            return choice.bestIndex;
        fail("DescribePixelFormat() failed.");
        return 0;
    }
    descriptor = fallbackDescriptor();
    int index = glContextCalls.choosePixelFormat(dc, &descriptor);
    if (index == 0) fail("ChoosePixelFormat() failed.");
    return index;
}

}  // namespace

bool createGlContext(HDC dc, HGLRC* context, int* pixelFormat) {
    PIXELFORMATDESCRIPTOR descriptor = {};
    int index = choosePixelFormat(dc, descriptor);
    if (index == 0) return false;
    // The early returns leave *context unwritten, so a caller that inspects it after a failure
    // must set it to null first, as GlContext::create does.
    if (!glContextCalls.setPixelFormat(dc, index, &descriptor)) return fail("SetPixelFormat() failed.");
    if (pixelFormat != nullptr) *pixelFormat = index;
    *context = glContextCalls.createContext(dc);
    // When only makeCurrent fails, *context holds a live context that the caller has to delete.
    return *context != nullptr && glContextCalls.makeCurrent(dc, *context);
}

bool releaseGlContext(HDC dc, HGLRC context) {
    if (!glContextCalls.makeCurrent(dc, nullptr)) return false;
    return glContextCalls.deleteContext(context) != FALSE;
}

bool GlContext::create(HDC dc) {
    if (!reset()) return false;
    HGLRC made = nullptr;
    const bool current = createGlContext(dc, &made, nullptr);
    dc_ = dc;
    context_ = made;
    // The handles are stored before this test so that release can find a context that did not
    // become current. With no context made, release returns at once.
    if (!current) release(true);
    return current;
}

bool GlContext::release(bool evenIfStillCurrent) {
    if (context_ == nullptr) return true;
    const bool released = glContextCalls.makeCurrent(dc_, nullptr) != FALSE;
    // Keeping both handles lets the caller try again; with evenIfStillCurrent the context is
    // deleted regardless and the result still reports the failed detach.
    if (!released && !evenIfStillCurrent) return false;
    glContextCalls.deleteContext(context_);
    context_ = nullptr;
    dc_ = nullptr;
    return released;
}

namespace {

// An extension's entry point, which the driver gives for the current context.
template <typename Function>
Function extensionEntry(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(glContextCalls.getProcAddress(name)));
}

}  // namespace

bool GlContext::setSwapInterval(int32_t interval) {
    if (!isCurrent()) return false;
    const auto listExtensions = extensionEntry<const char*(WINAPI*)()>("wglGetExtensionsStringEXT");
    const char* extensions =
        listExtensions != nullptr ? listExtensions() : reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensionListed(extensions, "WGL_EXT_swap_control")) return false;
    const auto swapInterval = extensionEntry<BOOL(WINAPI*)(int)>("wglSwapIntervalEXT");
    return swapInterval != nullptr && swapInterval(interval);
}
