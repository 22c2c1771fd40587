/*
 * Checks image rescaling against pixel values worked out by hand, and the limiting of texture
 * sizes. Each rescale test loads raw bytes into an Image, calls rescale and compares the size, the
 * bytes and the upload flag afterwards. The result code tells three outcomes apart: ok for a
 * resampled image, okFalse when the size is already right, and failed for a request that cannot be
 * met.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/result_codes.h"
#include "graphics/streamable.h"
#include "graphics/texture_size.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites the pixel pointer without freeing what it held, so call it on a fresh Image. The byte
// count must equal width * height * bytesPerPixel, because pixelsOf reads back that many.
void setPixels(Image& image, int32_t width, int32_t height, int32_t bytesPerPixel, const Bytes& pixels) {
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    image.pixels = static_cast<uint8_t*>(std::malloc(pixels.size()));
    std::memcpy(image.pixels, pixels.data(), pixels.size());
}

Bytes pixelsOf(const Image& image) {
    // The cast comes first so that the whole product is computed in size_t.
    return Bytes(image.pixels, image.pixels + size_t(image.width) * image.height * image.bytesPerPixel);
}

// One channel per pixel (the red byte) of an RGB image, the others zero.
Bytes redOnly(const Bytes& values) {
    Bytes pixels;
    for (uint8_t value : values) pixels.insert(pixels.end(), {value, 0, 0});
    return pixels;
}

TEST(ImageRescale, ResamplesAgainstHandComputedValues) {
    struct Case {
        const char* what;
        int32_t width, height;
        Bytes red;
        int32_t newWidth, newHeight;
        bool filter;
        Bytes expected;
    };
    // With a step of 1.5 the second sample lies halfway between 100 and 201, and 150.5 truncates
    // to 150. A step of 2 lands on whole pixels, so nothing blends. Nearest from 2 to 5 steps by
    // 0.4 and drops the fraction: positions 0, 0.4 and 0.8 take the first pixel, 1.2 and 1.6 the
    // second.
    const Case cases[] = {
        // Steps of 0.5: every second column and row lies halfway. Each blend
        // truncates (60.5 -> 60, 70.5 -> 70), and the last column and row blend
        // with themselves instead of the opposite edge.
        {"bilinear 2x2 to 4x4",
         2,
         2,
         {10, 30, 50, 91},
         4,
         4,
         true,
         {10, 20, 30, 30, 30, 45, 60, 60, 50, 70, 91, 91, 50, 70, 91, 91}},
        {"bilinear 3x1 to 2x1, a step of 1.5", 3, 1, {0, 100, 201}, 2, 1, true, {0, 150}},
        {"bilinear 4x4 to 2x2, a step of 2",
         4,
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         2,
         2,
         true,
         {1, 3, 9, 11}},
        {"nearest 4x1 to 2x1", 4, 1, {1, 2, 3, 4}, 2, 1, false, {1, 3}},
        {"nearest 2x1 to 5x1", 2, 1, {7, 9}, 5, 1, false, {7, 7, 7, 9, 9}},
    };
    for (const Case& c : cases) {
        Image image;
        setPixels(image, c.width, c.height, 3, redOnly(c.red));
        // Cleared first, so that finding it true below shows that rescale set it.
        image.needsUpload = false;
        ASSERT_EQ(image.rescale(c.newWidth, c.newHeight, c.filter, false), results::ok) << c.what;
        EXPECT_EQ(image.width, c.newWidth) << c.what;
        EXPECT_EQ(image.height, c.newHeight) << c.what;
        EXPECT_EQ(pixelsOf(image), redOnly(c.expected)) << c.what;
        EXPECT_TRUE(image.needsUpload) << c.what;
    }
}

TEST(ImageRescale, BlendedPixelsSwapRedAndBlueAndKeepAlphaWhileNearestCopies) {
    for (bool filter : {true, false}) {
        Image image;
        // Going from 2 pixels to 1 samples exactly the first pixel, so the two filters differ only
        // in the order of red and blue.
        setPixels(image, 2, 1, 4, {10, 20, 30, 40, 50, 60, 70, 80});
        ASSERT_EQ(image.rescale(1, 1, filter, true), results::ok);
        EXPECT_EQ(pixelsOf(image), filter ? (Bytes{30, 20, 10, 40}) : (Bytes{10, 20, 30, 40}))
            << (filter ? "bilinear" : "nearest");
    }
}

TEST(ImageRescale, TheSameSizeChangesNothingAndBadRequestsFail) {
    Image image;
    setPixels(image, 2, 1, 3, {1, 2, 3, 4, 5, 6});
    image.needsUpload = false;
    // Comparing the pointer as well as the bytes shows that the buffer was not replaced.
    uint8_t* before = image.pixels;
    // The last argument asks for the red and blue swap, yet at an unchanged size the bytes keep
    // their order.
    EXPECT_EQ(image.rescale(2, 1, true, true), results::okFalse);
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(image.needsUpload);

    EXPECT_EQ(image.rescale(0, 1, true, false), results::failed);
    EXPECT_EQ(image.rescale(1, -3, true, false), results::failed);
    // A valid target size still fails when the image has no pixels to sample.
    Image empty;
    EXPECT_EQ(empty.rescale(4, 4, true, false), results::failed);
}

TEST(ImageRescale, LargeUpscalesStayInsideTheSource) {
    // 3 / 100003 accumulated 100003 times in single precision ends past the last
    // pixel; the sample must still come from inside the image.
    Image image;
    setPixels(image, 3, 1, 3, redOnly({5, 6, 7}));
    ASSERT_EQ(image.rescale(100003, 1, true, false), results::ok);
    // The last output pixel lies beyond the centre of the source's last column, which blends with
    // itself, so it is exactly 7.
    EXPECT_EQ(image.pixels[(100003 - 1) * 3], 7);
}

TEST(TextureSize, EachSideIsLimitedToTheMaximum) {
    struct Case {
        int32_t width, height, maximum, newWidth, newHeight;
    };
    // Each side is cut on its own, so proportions may change: 256 x 64 under a maximum of 128
    // becomes 128 x 64. A maximum of 0 sets no limit.
    const Case cases[] = {
        {256, 256, 1024, 256, 256},
        {256, 256, 128, 128, 128},
        {256, 64, 128, 128, 64},
        {256, 256, 0, 256, 256},  // the query answered nothing
    };
    for (const Case& c : cases) {
        TextureSize size = textureSizeWithin(c.width, c.height, c.maximum);
        EXPECT_EQ(size.width, c.newWidth);
        EXPECT_EQ(size.height, c.newHeight);
    }
}

}  // namespace
