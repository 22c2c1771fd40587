/*
 * Uploads images as OpenGL textures and draws indexed meshes from client-side arrays. bindImage
 * drops an outdated texture, reuses a valid one or uploads the pixels, and records the new name in
 * the image. drawText formats its arguments, has a temporary mesh built from the text and sends it
 * through drawMesh. The OpenGL calls act on the calling thread's current context, so one must be
 * current beforehand.
 */
#include "graphics/render_device.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "graphics/bitmap_text.h"
#include "graphics/texture_size.h"

RenderDeviceCalls renderDeviceCalls = {glGetIntegerv, OutputDebugStringA};

namespace {

// Formats into 1024 characters; longer output is cut at 1023.
struct FormattedText {
    FormattedText(const char* format, va_list arguments) {
        // The size passed includes the terminator, so the text ends in a NUL even when cut. A null
        // format counts as empty text.
        std::vsnprintf(text, sizeof text, format != nullptr ? format : "", arguments);
    }
    char text[1024] = "";
};

bool uploadable(const Image& image) {
    // Only these two pixel sizes have a matching format in uploadTexture, GL_RGB and GL_RGBA.
    return image.pixels != nullptr && (image.bytesPerPixel == 3 || image.bytesPerPixel == 4);
}

GLuint uploadTexture(const Image& image) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pixel rows lie back to back without padding. With OpenGL's default alignment of 4, a row of
    // 5 RGB pixels, 15 bytes, would be read as 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GLenum format = image.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, image.bytesPerPixel, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                 image.pixels);
    if (glGetError() == GL_NO_ERROR) return name;
    // The unused name is given back, and 0, which glGenTextures never hands out, tells bindImage
    // that the upload failed.
    glDeleteTextures(1, &name);
    return 0;
}

void setArray(GLenum array, bool on) {
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

}  // namespace

HRESULT RenderDevice::bindImage(Image* image) {
    if (image == nullptr) return E_POINTER;
    // deleteTexture sets textureName to 0, so the test below falls through to a new upload.
    if (image->needsUpload) deleteTexture(image);
    if (image->textureName != 0) {
        glBindTexture(GL_TEXTURE_2D, image->textureName);
        return S_OK;
    }
    if (!uploadable(*image)) return E_FAIL;

    GLint maximum = 0;
    renderDeviceCalls.getIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    TextureSize size = textureSizeWithin(image->width, image->height, maximum);
    if (size.width != image->width || size.height != image->height) {
        debugPrint("Rescaling texture, %s %dx%d resizing to %dx%d\n", image->name.text(), int(image->width),
                   int(image->height), int(size.width), int(size.height));
        // Rescaling replaces the image's own pixels and dimensions, so the larger picture is gone
        // afterwards and later uploads start from the reduced one.
        HRESULT result = image->rescale(size.width, size.height, true, false);
        if (FAILED(result)) return result;
    }
    // A failed upload records no texture, so that the next bind tries again.
    GLuint name = uploadTexture(*image);
    if (name == 0) return S_OK;
    // Cleared only after the upload, because rescale sets the flag again.
    image->needsUpload = false;
    image->textureName = name;
    return S_OK;
}

HRESULT RenderDevice::deleteTexture(Image* image) {
    if (image == nullptr) return E_POINTER;
    if (image->textureName == 0) return S_FALSE;
    GLuint name = image->textureName;
    glDeleteTextures(1, &name);
    image->textureName = 0;
    return S_OK;
}

HRESULT RenderDevice::loadMatrix(const float* matrix) {
    if (matrix == nullptr) return E_POINTER;
    // Replaces the top of whichever matrix stack is selected; after setProjection2D that is the
    // model-view stack.
    glLoadMatrixf(matrix);
    return S_OK;
}

HRESULT RenderDevice::setCapability(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    return S_OK;
}

HRESULT RenderDevice::setProjection2D(float left, float right, float bottom, float top, float nearPlane,
                                      float farPlane) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    return S_OK;
}

HRESULT RenderDevice::drawMesh(const Mesh* mesh) {
    if (mesh == nullptr) return E_FAIL;
    int32_t mode = primitiveMode(mesh->primitiveKind);
    if (mode < 0) return E_FAIL;
    const int32_t flags = mesh->arrayFlags;
    // Client state persists between draws, so each of the four arrays is switched on or off for
    // every mesh. One left on from an earlier mesh would be read through its old pointer.
    setArray(GL_VERTEX_ARRAY, flags & mesh_arrays::vertices);
    if (flags & mesh_arrays::vertices) glVertexPointer(3, GL_FLOAT, 0, mesh->vertices.words());
    setArray(GL_TEXTURE_COORD_ARRAY, flags & mesh_arrays::texCoords);
    if (flags & mesh_arrays::texCoords) glTexCoordPointer(2, GL_FLOAT, 0, mesh->texCoords.words());
    setArray(GL_NORMAL_ARRAY, flags & mesh_arrays::normals);
    if (flags & mesh_arrays::normals) glNormalPointer(GL_FLOAT, 0, mesh->normals.words());
    setArray(GL_COLOR_ARRAY, flags & mesh_arrays::colours);
    if (flags & mesh_arrays::colours) glColorPointer(3, GL_FLOAT, 0, mesh->colours.words());
    glDrawElements(GLenum(mode), mesh->indices.length, GL_UNSIGNED_INT, mesh->indices.words());
    return S_OK;
}

HRESULT RenderDevice::drawText(float x, float y, int alignment, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormattedText formatted(format, arguments);
    va_end(arguments);
    uint32_t length = uint32_t(std::strlen(formatted.text));
    if (length == 0) return S_FALSE;
    Mesh mesh;
    HRESULT result = buildTextMesh(formatted.text, length, x, y, alignment, mesh);
    // glDrawElements has read the client arrays by the time it returns, so the local mesh may be
    // destroyed right after.
    return FAILED(result) ? result : drawMesh(&mesh);
}

void debugPrint(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormattedText formatted(format, arguments);
    va_end(arguments);
    renderDeviceCalls.outputDebugString(formatted.text);
}
