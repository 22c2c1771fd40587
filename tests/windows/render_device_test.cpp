/*
 * Tests the render device against a real OpenGL context in a test window: texture upload and
 * reuse, rescaling, error results and text. Results are read back from textures or the frame, not
 * only from return codes. The font comes out of the built saver's resources, and replaceable calls
 * let a test choose the maximum texture size and collect debug messages. Text tests first set up
 * the state with prepareText, draw, and then count lit pixels inside and outside the expected
 * rectangle.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/bitmap_text.h"
#include "graphics/gl_context.h"
#include "graphics/packed_resource.h"
#include "graphics/render_device.h"
#include "replaced.h"
#include "saver_process.h"
#include "test_window.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The built saver's resources, read without running it.
class SaverResources {
public:
    // Mapped as data only, so resources can be read but none of the saver's code runs.
    SaverResources() : module_(LoadLibraryExA(saverPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~SaverResources() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    HMODULE module() const { return module_; }

private:
    HMODULE module_;
};

// The module is released on return, so the image must hold its own pixels by then and not point
// into the resource.
HRESULT loadFont(Image& image) {
    SaverResources saver;
    if (saver.module() == nullptr) return E_FAIL;
    return loadPackedResource(saver.module(), "F", "RT_RCDATA", image);
}

// Gives every byte the same value, alpha included, so a texture read back can be compared with a
// uniform array.
void fillImage(Image& image, int32_t width, int32_t height, uint8_t value) {
    image.width = width;
    image.height = height;
    image.bytesPerPixel = 4;
    size_t size = size_t(width) * height * 4;
    image.pixels = static_cast<uint8_t*>(std::malloc(size));
    std::memset(image.pixels, value, size);
}

// Reads level 0 of whichever texture is bound. The size must match the texture's, because OpenGL
// writes the whole level into the buffer whatever its length.
Bytes boundTexturePixels(int width, int height) {
    Bytes pixels(size_t(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Used in place of the driver's maximum texture size; other queries still get real answers.
GLint maximumToAnswer = 0;
void WINAPI answerMaximum(GLenum name, GLint* value) {
    if (name == GL_MAX_TEXTURE_SIZE)
        *value = maximumToAnswer;
    else
        glGetIntegerv(name, value);
}

// Messages caught from the device, in order. SetUp empties the list so that counts start at zero
// for each test.
std::vector<std::string> debugTexts;
void WINAPI recordDebugText(LPCSTR text) { debugTexts.push_back(text); }

constexpr int windowWidth = 400;
constexpr int windowHeight = 200;

class RenderDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests call OpenGL directly, so nothing may run without a context.
        ASSERT_TRUE(createGlContext(window_.dc(), &context_, nullptr));
        debugTexts.clear();
    }
    void TearDown() override { releaseGlContext(window_.dc(), context_); }

    // The state the overlays draw text in, with a projection of units x 5
    // units over the window: white glyphs added to a black background.
    void prepareText(Image& font, float left, float units) {
        // Comes before the environment mode below, because a first upload sets that to GL_DECAL,
        // which would undo the modulation.
        ASSERT_EQ(device_.bindImage(&font), S_OK);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device_.loadMatrix(identity);
        device_.setCapability(GL_DEPTH_TEST, false);
        device_.setCapability(GL_BLEND, true);
        device_.setCapability(GL_TEXTURE_2D, true);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // With 10 units the window shows 10 x 5, so 400 x 200 pixels make each unit 40 pixels in
        // both directions. left scrolls the view along the text.
        device_.setProjection2D(left, left + units, 0, units / 2, -1, 1);
        glColor4f(1, 1, 1, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Lit pixels inside and outside a rectangle of the window (pixels, from the bottom left).
    struct Lit {
        int inside = 0;
        int outside = 0;
    };
    // Counts lit pixels over the whole window; right and top are exclusive. Any glyph pixel in the
    // wrong place raises outside, so one call checks both presence and position.
    Lit litPixels(int left, int bottom, int right, int top) {
        std::vector<uint8_t> frame(size_t(windowWidth) * windowHeight * 4);
        // Completes the drawing before the frame is read.
        glFinish();
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        Lit lit;
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x) {
                // Red alone is enough because the text is white on black; the threshold leaves out
                // the faint edges that linear filtering produces.
                if (frame[(size_t(y) * windowWidth + x) * 4] < 96) continue;
                (x >= left && x < right && y >= bottom && y < top ? lit.inside : lit.outside)++;
            }
        return lit;
    }

    Replaced<RenderDeviceCalls> calls_{renderDeviceCalls};
    TestWindow window_{windowWidth, windowHeight};
    HGLRC context_ = nullptr;
    RenderDevice device_;
};

TEST_F(RenderDeviceTest, TheSaverCarriesTheFontAsANamedResourceType) {
    SaverResources saver;
    ASSERT_NE(saver.module(), nullptr) << saverPath();
    EXPECT_NE(FindResourceA(saver.module(), "F", "RT_RCDATA"), nullptr);
    // The type is the literal string, which Windows keeps apart from the predefined RT_RCDATA
    // constant, so a lookup with the constant must fail.
    EXPECT_EQ(FindResourceA(saver.module(), "F", RT_RCDATA), nullptr) << "not the numeric type";

    Image font;
    ASSERT_EQ(loadPackedResource(saver.module(), "F", "RT_RCDATA", font), S_OK);
    EXPECT_EQ(font.width, 256);
    EXPECT_EQ(font.height, 256);
    EXPECT_EQ(font.bytesPerPixel, 4);
    EXPECT_STREQ(font.name.text(), "font1-a.bmp");
    // A missing name is an ordinary failure result.
    EXPECT_EQ(loadPackedResource(saver.module(), "G", "RT_RCDATA", font), E_FAIL);
}

TEST_F(RenderDeviceTest, BindUploadsOnceAndReusesTheTexture) {
    Image image;
    fillImage(image, 4, 4, 0x40);
    ASSERT_EQ(device_.bindImage(&image), S_OK);
    const GLuint name = image.textureName;
    ASSERT_NE(name, 0u);
    EXPECT_FALSE(image.needsUpload);
    // 4 x 4 pixels of 4 bytes make the 64 bytes compared.
    EXPECT_EQ(boundTexturePixels(4, 4), Bytes(64, 0x40));
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_DECAL);

    // Later binds only bind: changed pixels reach the texture only once the
    // image says it needs an upload.
    std::memset(image.pixels, 0x80, 64);
    // Unbinding first means the binding checked below can only come from bindImage.
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(device_.bindImage(&image), S_OK);
    EXPECT_EQ(image.textureName, name);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), name);
    // Still the old 0x40, although the image now holds 0x80: the second bind did not upload.
    EXPECT_EQ(boundTexturePixels(4, 4), Bytes(64, 0x40));

    image.needsUpload = true;
    ASSERT_EQ(device_.bindImage(&image), S_OK);
    // The texture may get a new name on a repeated upload, so only a valid one is required.
    EXPECT_NE(image.textureName, 0u);
    EXPECT_EQ(boundTexturePixels(4, 4), Bytes(64, 0x80));
}

TEST_F(RenderDeviceTest, ImagesAboveTheMaximumTextureSizeAreRescaledWithANote) {
    renderDeviceCalls.getIntegerv = answerMaximum;
    renderDeviceCalls.outputDebugString = recordDebugText;
    // Low enough that the 256 x 256 font is over the limit on any driver.
    maximumToAnswer = 128;

    Image font;
    ASSERT_EQ(loadFont(font), S_OK);
    ASSERT_EQ(device_.bindImage(&font), S_OK);
    ASSERT_EQ(debugTexts.size(), 1u);
    EXPECT_EQ(debugTexts[0], "Rescaling texture, font1-a.bmp 256x256 resizing to 128x128\n");
    // The image itself takes on the reduced size, not just the texture.
    EXPECT_EQ(font.width, 128);
    EXPECT_EQ(font.height, 128);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);

    Image wide;
    // Only the width is over the limit. Each side is limited on its own, so 256x64 becomes 128x64
    // and the proportions are not kept.
    fillImage(wide, 256, 64, 0x20);
    ASSERT_EQ(device_.bindImage(&wide), S_OK);
    ASSERT_EQ(debugTexts.size(), 2u);
    // The two spaces surround the empty name of an image that was not loaded from a resource.
    EXPECT_EQ(debugTexts[1], "Rescaling texture,  256x64 resizing to 128x64\n");
    EXPECT_EQ(wide.width, 128);
    EXPECT_EQ(wide.height, 64);
    EXPECT_NE(wide.textureName, 0u);

    Image small;
    // A width of exactly 128 is still allowed, so no third message appears.
    fillImage(small, 128, 16, 0x20);
    ASSERT_EQ(device_.bindImage(&small), S_OK);
    EXPECT_EQ(debugTexts.size(), 2u) << "an image within the maximum is not rescaled";
}

TEST_F(RenderDeviceTest, AFailedUploadRecordsNoTextureAndTheNextBindTriesAgain) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    ASSERT_GT(maximum, 0);
    Image image;
    // Twice the driver's limit in one direction only; a height of 1 keeps the allocation small.
    fillImage(image, maximum * 2, 1, 0x10);

    // A query that answers nothing uploads at the image's own size, which the
    // driver refuses.
    renderDeviceCalls.getIntegerv = answerMaximum;
    maximumToAnswer = 0;
    // The bind still reports S_OK. The failure shows in the missing texture name and in
    // needsUpload, which stays set so that the next bind uploads again.
    EXPECT_EQ(device_.bindImage(&image), S_OK);
    EXPECT_EQ(image.textureName, 0u);
    EXPECT_TRUE(image.needsUpload);
    EXPECT_EQ(image.width, maximum * 2);

    // With the real limit back, the same image is rescaled to fit and the upload succeeds.
    renderDeviceCalls = calls_.original();
    renderDeviceCalls.outputDebugString = recordDebugText;
    EXPECT_EQ(device_.bindImage(&image), S_OK);
    EXPECT_NE(image.textureName, 0u);
    EXPECT_EQ(image.width, maximum);
}

TEST_F(RenderDeviceTest, MissingObjectsAndEmptyTextsAreReported) {
    Image empty;
    EXPECT_EQ(device_.bindImage(nullptr), E_POINTER);
    EXPECT_EQ(device_.bindImage(&empty), E_FAIL);
    EXPECT_EQ(device_.deleteTexture(nullptr), E_POINTER);
    // Nothing to delete is S_FALSE, which still counts as success, unlike the null pointer above.
    EXPECT_EQ(device_.deleteTexture(&empty), S_FALSE);
    EXPECT_EQ(device_.loadMatrix(nullptr), E_POINTER);
    EXPECT_EQ(device_.drawMesh(nullptr), E_FAIL);
    Mesh unknownKind;
    unknownKind.primitiveKind = 10;
    EXPECT_EQ(device_.drawMesh(&unknownKind), E_FAIL);
    // The format is not empty but its result is, so the check has to come after formatting.
    EXPECT_EQ(device_.drawText(0, 0, 0, "%s", ""), S_FALSE);

    Image image;
    fillImage(image, 2, 2, 0);
    image.bytesPerPixel = 2;  // neither RGB nor RGBA: the driver would read past the pixels
    EXPECT_EQ(device_.bindImage(&image), E_FAIL);
    image.bytesPerPixel = 4;
    ASSERT_EQ(device_.bindImage(&image), S_OK);
    // Kept because deleteTexture clears the image's own copy, and the name is needed to ask OpenGL
    // whether the texture is gone.
    GLuint name = image.textureName;
    EXPECT_EQ(device_.deleteTexture(&image), S_OK);
    EXPECT_EQ(image.textureName, 0u);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(image.needsUpload) << "deleting the texture leaves the flag alone";
}

TEST_F(RenderDeviceTest, TextDrawsItsGlyphsInPlace) {
    Image font;
    ASSERT_EQ(loadFont(font), S_OK);
    // 10 x 5 units: one character is 40 x 40 pixels.
    prepareText(font, 0, 10);
    EXPECT_EQ(device_.drawText(2, 1, text_alignment::left, "%c", 'A'), S_OK);
    // At 40 pixels a unit, the character at (2, 1) fills x 80 to 120 and y 40 to 80.
    Lit a = litPixels(80, 40, 120, 80);
    EXPECT_GT(a.inside, 150);
    EXPECT_EQ(a.outside, 0);

    // Right-aligned: "AB" ends at x = 5.
    prepareText(font, 0, 10);
    EXPECT_EQ(device_.drawText(5, 3, text_alignment::right, "%s", "AB"), S_OK);
    // Two characters ending at x = 5 begin at 3, which gives pixels 120 to 200; y = 3 gives 120 to
    // 160.
    Lit ab = litPixels(120, 120, 200, 160);
    EXPECT_GT(ab.inside, 300);
    EXPECT_EQ(ab.outside, 0);

    // The picture's rows run bottom-up: an underscore lies low in its quad and
    // a caret high.
    prepareText(font, 0, 10);
    device_.drawText(0, 0, text_alignment::left, "_");
    // Only the lowest 12 of the quad's 40 rows may be lit; a picture drawn upside down would light
    // the upper ones.
    EXPECT_EQ(litPixels(0, 0, 40, 12).outside, 0);
    // Clears the frame too, so the underscore is not counted with the caret.
    prepareText(font, 0, 10);
    device_.drawText(0, 0, text_alignment::left, "^");
    EXPECT_EQ(litPixels(0, 20, 40, 40).outside, 0);
    EXPECT_GT(litPixels(0, 20, 40, 40).inside, 50);
}

TEST_F(RenderDeviceTest, TextIsCutAt1023Characters) {
    Image font;
    ASSERT_EQ(loadFont(font), S_OK);
    const std::string spaces(1022, ' ');
    // Units 1020 to 1030 across the window: character 1022 (the 1023rd) is drawn
    // at pixels 80 to 120, character 1023 would be at 120 to 160.
    prepareText(font, 1020, 10);
    // 1022 spaces and two letters make 1024 characters, one over the limit, so only the first A
    // remains. The spaces light nothing and merely move the letters to the cut.
    device_.drawText(0, 1, text_alignment::left, "%sAA", spaces.c_str());
    Lit kept = litPixels(80, 40, 120, 80);
    EXPECT_GT(kept.inside, 150);
    EXPECT_EQ(kept.outside, 0) << "the character after the 1023rd is not drawn";
}

}  // namespace
