/*
 * Checks createGlContext and releaseGlContext on a small window, first with the real driver, then
 * with entries of glContextCalls replaced by functions that offer nothing, refuse or record. Those
 * functions keep what they saw in file-level variables, which the tests read afterwards. Message
 * boxes go to a recorder, so a failure can be checked without a dialog waiting for a user.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "graphics/gl_context.h"
#include "message_box_recorder.h"
#include "replaced.h"
#include "test_window.h"

namespace {

// Restores the real calls after each test that replaces some.
class GlContextTest : public testing::Test {
protected:
    // Its original() also lets a test put back a single call, or all of them, before the test
    // ends.
    Replaced<GlContextCalls> calls_{glContextCalls};
    TestWindow window_{64, 48};
    MessageBoxRecorder messages_;
};

TEST_F(GlContextTest, CreatesACurrentContextOnAWindowAndReleasesIt) {
    HGLRC context = nullptr;
    int pixelFormat = 0;
    ASSERT_TRUE(createGlContext(window_.dc(), &context, &pixelFormat));
    EXPECT_NE(context, nullptr);
    EXPECT_GT(pixelFormat, 0);
    EXPECT_EQ(GetPixelFormat(window_.dc()), pixelFormat);
    EXPECT_EQ(wglGetCurrentContext(), context);
    PIXELFORMATDESCRIPTOR chosen = {};
    DescribePixelFormat(window_.dc(), pixelFormat, sizeof chosen, &chosen);
    EXPECT_TRUE(chosen.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(chosen.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);

    EXPECT_TRUE(releaseGlContext(window_.dc(), context));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(messages_.boxes().empty());
}

// A driver that offers no formats at all.
int WINAPI describeNothing(HDC, int, UINT, PIXELFORMATDESCRIPTOR*) { return 0; }
// A copy of the last descriptor received, since the caller's own may be gone when the test looks
// at it.
PIXELFORMATDESCRIPTOR askedFor;
int WINAPI chooseNothing(HDC, const PIXELFORMATDESCRIPTOR* descriptor) {
    askedFor = *descriptor;
    return 0;
}
// Passes the request on to the real call after recording it, so that creation can still succeed.
int WINAPI chooseAndRecord(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
    askedFor = *descriptor;
    return ChoosePixelFormat(dc, descriptor);
}

TEST_F(GlContextTest, WithoutCandidatesTheFallbackDescriptorGoesToTheSystemChoice) {
    glContextCalls.describePixelFormat = describeNothing;
    glContextCalls.choosePixelFormat = chooseAndRecord;
    HGLRC context = nullptr;
    ASSERT_TRUE(createGlContext(window_.dc(), &context, nullptr));
    EXPECT_EQ(askedFor.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_EQ(askedFor.nVersion, 1);
    EXPECT_EQ(askedFor.dwFlags, 0x1025u);
    EXPECT_EQ(askedFor.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(askedFor.cColorBits, 24);
    EXPECT_EQ(askedFor.cDepthBits, 32);
    EXPECT_EQ(askedFor.iLayerType, PFD_MAIN_PLANE);
    EXPECT_TRUE(releaseGlContext(window_.dc(), context));
}

// Offers one good format, then fails when asked for it a second time.
int describeCalls = 0;
// The return value is the number of formats, so 1 makes index 1 the only candidate. The count runs
// across calls: the first description succeeds, and asking for the same format again gives 0.
int WINAPI describeOnceOnly(HDC, int index, UINT, PIXELFORMATDESCRIPTOR* descriptor) {
    ++describeCalls;
    if (index != 1 || describeCalls > 1) return 0;
    *descriptor = {};
    descriptor->dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor->cColorBits = 32;
    return 1;
}
BOOL WINAPI refuseFormat(HDC, int, const PIXELFORMATDESCRIPTOR*) { return FALSE; }

TEST_F(GlContextTest, EachPixelFormatFailureIsShownAndReturnsFalse) {
    struct Case {
        const char* message;
        void (*breakDriver)(GlContextCalls&);
    };
    const Case cases[] = {
        {"ChoosePixelFormat() failed.",
         [](GlContextCalls& f) { f.describePixelFormat = describeNothing, f.choosePixelFormat = chooseNothing; }},
        {"DescribePixelFormat() failed.", [](GlContextCalls& f) { f.describePixelFormat = describeOnceOnly; }},
        {"SetPixelFormat() failed.", [](GlContextCalls& f) { f.setPixelFormat = refuseFormat; }},
    };
    // All cases can share one window, although Windows lets a window's pixel format be set only
    // once, because none of them reaches the real SetPixelFormat.
    for (const Case& c : cases) {
        // Starts from the real calls, so that what one case broke does not carry over into the
        // next.
        glContextCalls = calls_.original();
        c.breakDriver(glContextCalls);
        // Left above zero, this would make describeOnceOnly refuse its first call too, and no
        // candidate would be found.
        describeCalls = 0;
        // Its constructor clears the shared list, so the single box expected below belongs to this
        // case.
        MessageBoxRecorder recorder;
        HGLRC context = nullptr;
        EXPECT_FALSE(createGlContext(window_.dc(), &context, nullptr)) << c.message;
        EXPECT_EQ(context, nullptr) << c.message;
        ASSERT_EQ(recorder.boxes().size(), 1u) << c.message;
        EXPECT_EQ(recorder.boxes()[0].text, c.message);
        EXPECT_EQ(recorder.boxes()[0].caption, "Error");
        EXPECT_EQ(recorder.boxes()[0].owner, nullptr);
        EXPECT_EQ(recorder.boxes()[0].style, UINT(MB_OK));
    }
}

BOOL WINAPI refuseMakeCurrent(HDC, HGLRC) { return FALSE; }
int deletions = 0;
// Counts and then really deletes, so the context is gone once the second release succeeds.
BOOL WINAPI countDeletion(HGLRC context) {
    ++deletions;
    return wglDeleteContext(context);
}

TEST_F(GlContextTest, ReleaseStopsWhenTheContextCannotBeMadeNotCurrent) {
    HGLRC context = nullptr;
    ASSERT_TRUE(createGlContext(window_.dc(), &context, nullptr));
    glContextCalls.makeCurrent = refuseMakeCurrent;
    glContextCalls.deleteContext = countDeletion;
    deletions = 0;
    EXPECT_FALSE(releaseGlContext(window_.dc(), context));
    // Deleting after a refused makeCurrent would destroy a context that is still in use.
    EXPECT_EQ(deletions, 0);
    glContextCalls.makeCurrent = calls_.original().makeCurrent;
    // The refused release left the context whole, so it can be tried again, and exactly one
    // deletion follows.
    EXPECT_TRUE(releaseGlContext(window_.dc(), context));
    EXPECT_EQ(deletions, 1);
}

}  // namespace
