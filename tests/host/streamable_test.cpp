#include "graphics/streamable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/result_codes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fontResource() {
    std::ifstream in(VIVARELL_FONT_RESOURCE, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t sizeOf(Streamable& object) {
    int32_t size = 0;
    object.serialize(true, nullptr, 0, &size, true);
    return size;
}

Bytes stored(Streamable& object) {
    Bytes bytes(static_cast<size_t>(sizeOf(object)));
    EXPECT_EQ(object.serialize(true, bytes.data(), uint32_t(bytes.size()), nullptr, false), results::ok);
    return bytes;
}

// A packed resource that holds the payload as it is.
Bytes packedAsIs(const Bytes& payload) {
    Bytes packed = {8, 1, 0, 0xCC};
    uint32_t size = uint32_t(payload.size());
    for (int shift = 0; shift < 32; shift += 8) packed.push_back(uint8_t(size >> shift));
    packed.insert(packed.end(), payload.begin(), payload.end());
    return packed;
}

void put32(Bytes& bytes, size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }

// A 2 x 1 RGB image named "ab".
void makeSmallImage(Image& image) {
    image.width = 2;
    image.height = 1;
    image.bytesPerPixel = 3;
    image.pixels = static_cast<uint8_t*>(std::malloc(6));
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(image.pixels, pixels, 6);
    image.name.setText("ab");
}

bool isEmpty(const Image& image) {
    return image.width == 0 && image.height == 0 && image.bytesPerPixel == 0 && image.pixels == nullptr &&
           image.textureName == 0 && image.needsUpload && std::strcmp(image.name.text(), "") == 0;
}

TEST(Streamable, TheFontResourceLoadsIntoTheOverlayFontImage) {
    Bytes resource = fontResource();
    ASSERT_GT(resource.size(), 8u);
    EXPECT_EQ(Bytes(resource.begin(), resource.begin() + 8), (Bytes{0x08, 0x01, 0x01, 0xCC, 0x26, 0x00, 0x04, 0x00}));

    Image image;
    ASSERT_EQ(image.loadPacked(resource.data(), uint32_t(resource.size())), results::ok);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.bytesPerPixel, 4);
    EXPECT_STREQ(image.name.text(), "font1-a.bmp");
    EXPECT_EQ(image.name.buffer.capacity, 12);
    EXPECT_EQ(image.name.buffer.length, 12);
    EXPECT_EQ(image.name.buffer.growStep, 1);
    EXPECT_TRUE(image.needsUpload);
    EXPECT_EQ(image.textureName, 0u);
    EXPECT_EQ(sizeOf(image), 262182);

    // Every pixel is grey coverage: red, green, blue and alpha equal.
    size_t inked = 0;
    for (size_t i = 0; i < 256 * 256 * 4; i += 4) {
        const uint8_t* p = image.pixels + i;
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[2] == p[3]) << "pixel " << i / 4;
        inked += p[3] != 0;
    }
    EXPECT_GT(inked, 5000u);
}

TEST(Streamable, CopyGivesAnEqualImageWithoutTexture) {
    Bytes resource = fontResource();
    Image source;
    ASSERT_EQ(source.loadPacked(resource.data(), uint32_t(resource.size())), results::ok);
    source.textureName = 7;
    source.needsUpload = false;

    Image copy;
    copy.textureName = 3;
    copy.needsUpload = false;
    ASSERT_EQ(copy.copyFrom(source), results::ok);
    EXPECT_EQ(copy.width, 256);
    EXPECT_EQ(copy.height, 256);
    EXPECT_EQ(copy.bytesPerPixel, 4);
    EXPECT_STREQ(copy.name.text(), "font1-a.bmp");
    EXPECT_EQ(std::memcmp(copy.pixels, source.pixels, 256 * 256 * 4), 0);
    EXPECT_EQ(copy.textureName, 0u);
    EXPECT_TRUE(copy.needsUpload);
    EXPECT_NE(copy.pixels, source.pixels);
}

TEST(Streamable, DamagedFontResourcesFailWithTheMappedResults) {
    const Bytes resource = fontResource();
    struct Case {
        const char* what;
        Bytes packed;
        int32_t result;
    };
    Bytes truncated(resource.begin(), resource.begin() + resource.size() / 2);
    Bytes tooSmall = resource;
    put32(tooSmall, 4, 262181);  // the stream inflates one byte past the header's size
    Bytes corrupt = resource;
    corrupt[100] ^= 0xFF;
    Bytes headerPastEnd = {200, 1, 1, 0xCC, 0, 0, 0, 0};
    const Case cases[] = {
        {"truncated stream", truncated, results::invalidArgument},
        {"stream larger than the header says", tooSmall, results::invalidArgument},
        {"corrupt stream", corrupt, results::invalidArgument},
        {"header longer than the data", headerPastEnd, results::invalidArgument},
        {"shorter than a header", Bytes{8, 1, 1}, results::invalidArgument},
    };
    for (const Case& c : cases) {
        Image image;
        makeSmallImage(image);
        EXPECT_EQ(image.loadPacked(c.packed.data(), uint32_t(c.packed.size())), c.result) << c.what;
        EXPECT_EQ(image.width, 2) << c.what << ": a failed inflation leaves the image as it was";
    }
}

TEST(Streamable, ImagesWithAnotherTagOrANewerVersionAreRefused) {
    Image source;
    makeSmallImage(source);
    Bytes payload = stored(source);

    Bytes wrongTag = packedAsIs(payload);
    wrongTag[8] = 'H';
    Image image;
    makeSmallImage(image);
    EXPECT_EQ(image.loadPacked(wrongTag.data(), uint32_t(wrongTag.size())), results::failed);
    EXPECT_EQ(image.width, 2) << "a wrong tag leaves the image untouched";

    Bytes newer = packedAsIs(payload);
    newer[9] = 2;
    EXPECT_EQ(image.loadPacked(newer.data(), uint32_t(newer.size())), results::failed);
    EXPECT_TRUE(isEmpty(image)) << "a newer version is refused after the reset";

    Bytes older = packedAsIs(payload);
    older[9] = 0x80;  // -128 as a signed byte: not newer
    EXPECT_EQ(image.loadPacked(older.data(), uint32_t(older.size())), results::ok);
    EXPECT_EQ(image.width, 2);
}

// Serialized images whose fields claim more than the bytes given: each load
// fails without reading past the end (AddressSanitizer watches) and leaves
// the image empty.
TEST(Streamable, ImagesWhoseFieldsRunPastTheDataAreRefusedAndLeftEmpty) {
    Image source;
    makeSmallImage(source);
    const Bytes payload = stored(source);  // 14 header + 12 + 3 name + 6 pixels
    ASSERT_EQ(payload.size(), 35u);
    struct Patch {
        size_t offset;
        uint32_t value;
    };
    struct Case {
        const char* what;
        std::vector<Patch> patches;
        size_t keep;  // bytes of the payload given to the load
    };
    const Case cases[] = {
        {"cut inside the header", {}, 9},
        {"cut inside the name's fields", {}, 20},
        {"cut inside the name's text", {}, 27},
        {"cut inside the pixels", {}, 34},
        {"name longer than its capacity", {{22, 4}}, 35},
        {"negative name length", {{22, 0xFFFFFFFF}}, 35},
        {"name longer than the data", {{14, 1000}, {22, 1000}}, 35},
        {"more pixels than the data", {{2, 3}}, 35},
        {"negative width", {{2, 0xFFFFFFFE}}, 35},
        {"pixel count past 32 bits", {{2, 0x10000}, {6, 0x10000}}, 35},
        {"pixel count past 64 bits", {{2, 0x7FFFFFFF}, {6, 0x7FFFFFFF}, {10, 0x7FFFFFFF}}, 35},
    };
    for (const Case& c : cases) {
        Bytes damaged = payload;
        for (const Patch& patch : c.patches) put32(damaged, patch.offset, patch.value);
        damaged.resize(c.keep);
        Bytes packed = packedAsIs(damaged);
        Image image;
        makeSmallImage(image);
        EXPECT_EQ(image.loadPacked(packed.data(), uint32_t(packed.size())), results::invalidArgument) << c.what;
        EXPECT_TRUE(isEmpty(image)) << c.what;
    }
}

// A packed resource holding a width x 1024 RGBA image.
Bytes packedImage(int32_t width) {
    Image image;
    image.width = width;
    image.height = 1024;
    image.bytesPerPixel = 4;
    image.pixels = static_cast<uint8_t*>(std::calloc(size_t(image.pixelBytes()), 1));
    return packedAsIs(stored(image));
}

// Declared sizes up to the limit load; one byte more is refused before anything
// is allocated or inflated for it, as when the allocation fails.
TEST(Streamable, ImagesDeclaringMoreThanTheLimitAreRefusedBeforeAllocating) {
    const Bytes font = fontResource();
    Bytes fontAtLimit = font;
    put32(fontAtLimit, 4, largestLoadedBytes);
    Bytes fontPastLimit = font;
    put32(fontPastLimit, 4, largestLoadedBytes + 1);
    struct Case {
        const char* what;
        Bytes packed;
        int32_t result;
        int32_t width;  // after the load: 2 when left as it was, 0 when emptied
    };
    const Case cases[] = {
        {"the font resource", font, results::ok, 256},
        {"the font declaring the limit unpacked", fontAtLimit, results::ok, 256},
        {"the font declaring a byte more unpacked", fontPastLimit, results::outOfMemory, 2},
        {"pixels up to the limit", packedImage(1024), results::ok, 1024},
        {"pixels past the limit", packedImage(1025), results::outOfMemory, 0},
    };
    for (const Case& c : cases) {
        Image image;
        makeSmallImage(image);
        EXPECT_EQ(image.loadPacked(c.packed.data(), uint32_t(c.packed.size())), c.result) << c.what;
        EXPECT_EQ(image.width, c.width) << c.what;
        if (c.result == results::ok) EXPECT_NE(image.pixels, nullptr) << c.what;
        if (c.width == 0) EXPECT_TRUE(isEmpty(image)) << c.what;
    }
}

TEST(Streamable, ABufferDeclaringACapacityPastTheLimitLoadsWithoutData) {
    const int32_t wordsAtLimit = int32_t(largestLoadedBytes / 4);
    struct Case {
        int32_t capacity;
        bool allocated;
    };
    for (Case c : {Case{wordsAtLimit, true}, Case{wordsAtLimit + 1, false}, Case{0x7FFFFFFF / 4, false}}) {
        Bytes bytes(12, 0);
        put32(bytes, 0, uint32_t(c.capacity));
        WordBuffer buffer;
        ASSERT_EQ(buffer.serialize(false, bytes.data(), uint32_t(bytes.size()), nullptr, false), results::ok);
        EXPECT_EQ(buffer.data != nullptr, c.allocated) << c.capacity;
        EXPECT_EQ(buffer.capacity, c.capacity);
    }
}

TEST(Streamable, ABufferWithoutCapacityStoresTwelveBytesAndLoadsWithoutData) {
    ByteBuffer buffer;
    buffer.length = 5;
    buffer.growStep = 9;
    EXPECT_EQ(sizeOf(buffer), 12);
    Bytes bytes = stored(buffer);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0}));

    ByteBuffer loaded;
    loaded.reallocate(4, false);
    ASSERT_EQ(loaded.serialize(false, bytes.data(), uint32_t(bytes.size()), nullptr, false), results::ok);
    EXPECT_EQ(loaded.data, nullptr);
    EXPECT_EQ(loaded.capacity, 0);
    EXPECT_EQ(loaded.length, 5);
    EXPECT_EQ(loaded.growStep, 9);
}

TEST(Streamable, AMeshRoundTripsWithEveryArrayAndItsHeader) {
    Mesh mesh;
    mesh.primitiveKind = 9;
    mesh.arrayFlags = 0x15;
    for (uint32_t i = 0; i < 22; ++i) mesh.parameters[i] = 1000 + i;
    mesh.vertices.reallocate(6, false);
    mesh.vertices.length = 6;
    for (int i = 0; i < 6; ++i) mesh.vertices.words()[i] = float(i) * 0.5f;
    mesh.texCoords.reallocate(8, false);  // capacity beyond length: only the length is stored
    mesh.texCoords.length = 2;
    mesh.texCoords.words()[0] = 0.25f;
    mesh.texCoords.words()[1] = 0.75f;
    mesh.indices.reallocate(2, false);
    mesh.indices.length = 2;
    mesh.indices.words()[0] = 1;
    mesh.indices.words()[1] = 0;
    mesh.extra2.length = 3;  // no capacity: counted, not stored

    int32_t sum = 100;
    mesh.serialize(true, nullptr, 0, &sum, true);
    EXPECT_EQ(sum, 100 + 96 + 7 * 12 + 6 * 4 + 2 * 4 + 2 * 4) << "the size is added to the sum";
    Bytes bytes = stored(mesh);

    Mesh loaded;
    loaded.normals.reallocate(3, false);
    ASSERT_EQ(loaded.serialize(false, bytes.data(), uint32_t(bytes.size()), nullptr, false), results::ok);
    EXPECT_EQ(loaded.primitiveKind, 9);
    EXPECT_EQ(loaded.arrayFlags, 0x15);
    EXPECT_EQ(std::memcmp(loaded.parameters, mesh.parameters, sizeof mesh.parameters), 0);
    EXPECT_EQ(loaded.vertices.capacity, 6);
    EXPECT_EQ(std::memcmp(loaded.vertices.words(), mesh.vertices.words(), 6 * 4), 0);
    EXPECT_EQ(loaded.texCoords.capacity, 8);
    EXPECT_EQ(loaded.texCoords.length, 2);
    EXPECT_EQ(loaded.texCoords.words()[1], 0.75f);
    EXPECT_EQ(loaded.indices.words()[0], 1u);
    EXPECT_EQ(loaded.normals.data, nullptr);
    EXPECT_EQ(loaded.extra2.data, nullptr);
    EXPECT_EQ(loaded.extra2.length, 3);
    EXPECT_EQ(stored(loaded), bytes);

    Bytes cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(loaded.serialize(false, cut.data(), uint32_t(cut.size()), nullptr, false), results::invalidArgument);
    EXPECT_EQ(loaded.primitiveKind, 0);
    EXPECT_EQ(loaded.vertices.data, nullptr);
}

TEST(Streamable, StoringRefusesABufferTooSmall) {
    Image image;
    makeSmallImage(image);
    Bytes bytes(34, 0xAA);
    EXPECT_EQ(image.serialize(true, bytes.data(), 34, nullptr, false), results::invalidArgument);
    EXPECT_EQ(bytes, Bytes(34, 0xAA));
}

// Pixel data above 0x7FFFFFFF bytes, which the load refuses, is neither stored nor
// sized: the buffer and the sum stay as they were. (Past 64 bits the total once
// wrapped to a few bytes and the copy was asked for 2^64 - 1 of them.)
TEST(Streamable, ImagesWithTooManyPixelBytesAreNeitherStoredNorSized) {
    struct Case {
        const char* what;
        int32_t width, height, bytesPerPixel;
    };
    const Case cases[] = {
        {"past 31 bits", 0x10000, 0x8000, 1},
        {"past 32 bits", 0x10000, 0x10000, 1},
        {"past 64 bits", 0x7FFFFFFF, 0x7FFFFFFF, 8},
    };
    for (const Case& c : cases) {
        Image image;
        makeSmallImage(image);
        image.width = c.width;
        image.height = c.height;
        image.bytesPerPixel = c.bytesPerPixel;
        int32_t sum = 7;
        EXPECT_EQ(image.serialize(true, nullptr, 0, &sum, true), results::invalidArgument) << c.what;
        EXPECT_EQ(sum, 7) << c.what;
        Bytes bytes(64, 0xAA);
        EXPECT_EQ(image.serialize(true, bytes.data(), 64, &sum, false), results::invalidArgument) << c.what;
        EXPECT_EQ(bytes, Bytes(64, 0xAA)) << c.what;
        EXPECT_EQ(sum, 7) << c.what;
    }
}

TEST(Streamable, ReallocateKeepsWhatFitsOrStartsAfresh) {
    WordBuffer buffer;
    buffer.reallocate(2, false);
    buffer.length = 2;
    std::memcpy(buffer.data, "abcdefgh", 8);

    ASSERT_EQ(buffer.reallocate(4, true), results::ok);
    EXPECT_EQ(buffer.capacity, 4);
    EXPECT_EQ(buffer.length, 2) << "the length is the caller's";
    EXPECT_EQ(std::memcmp(buffer.data, "abcdefgh\0\0\0\0\0\0\0\0", 16), 0);

    ASSERT_EQ(buffer.reallocate(1, true), results::ok);
    EXPECT_EQ(std::memcmp(buffer.data, "abcd", 4), 0);

    ASSERT_EQ(buffer.reallocate(3, false), results::ok);
    EXPECT_EQ(std::memcmp(buffer.data, "\0\0\0\0\0\0\0\0\0\0\0\0", 12), 0);

    EXPECT_EQ(buffer.reallocate(0, true), results::ok);
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.capacity, 0);
    EXPECT_EQ(buffer.length, 0);
}

TEST(Streamable, TheBaseClassHasNoSerializedForm) {
    Streamable base;
    EXPECT_EQ(base.serialize(true, nullptr, 0, nullptr, true), results::notImplemented);
    Image image;
    makeSmallImage(image);
    EXPECT_EQ(image.copyFrom(base), results::failed);
    Bytes packed = packedAsIs({1, 2, 3});
    EXPECT_EQ(base.loadPacked(packed.data(), uint32_t(packed.size())), results::notImplemented);
}

}  // namespace
