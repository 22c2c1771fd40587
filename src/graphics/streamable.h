#pragma once
// Persistent objects. Each class has one routine, serialize, that both stores
// the object into a buffer and loads it back, so the two directions cannot
// drift apart. Integers are 32-bit little-endian as they lie in memory.
//
// serialize conventions: the object's serialized size is added to *sizeSum when
// sizeSum is not null; with sizeOnly nothing is read or written and the buffer
// may be null; size is the number of bytes available, and neither direction
// goes past it. A load replaces the previous contents. A load that fails leaves
// the object empty, except that an Image with the wrong tag, and a packed
// resource whose header or zlib stream is damaged, leave it untouched.
// Stored fields that claim more bytes than given fail with E_INVALIDARG.

#include <cstdint>

// The most that a load allocates for a size the data declares: an image's
// pixels, an array's capacity, a packed resource's unpacked size. A larger
// declaration is treated as an allocation that failed, so damaged data cannot
// make a load allocate and copy hundreds of megabytes. 1024 x 1024 RGBA: the
// program's largest resource, the font, is 256 x 256 RGBA, sixteen times less.
constexpr uint32_t largestLoadedBytes = 1024 * 1024 * 4;

class Streamable {
public:
    Streamable() = default;
    Streamable(const Streamable&) = delete;
    Streamable& operator=(const Streamable&) = delete;
    virtual ~Streamable() = default;

    // Makes this object a copy of source by storing source and loading the bytes.
    virtual int32_t copyFrom(Streamable& source);
    virtual int32_t serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly);

    // Loads the object from a packed resource: a ResourceHeader, then the
    // serialized object as it is or as a zlib stream.
    int32_t loadPacked(const uint8_t* data, uint32_t size);
};

// The 8 bytes in front of every packed resource.
namespace resource_header {
constexpr uint32_t size = 8;
constexpr uint32_t lengthOffset = 0;        // where the payload starts
constexpr uint32_t compressedOffset = 2;    // 0: payload as is, else zlib
constexpr uint32_t unpackedSizeOffset = 4;  // 32-bit size after inflating
}  // namespace resource_header

// A heap array of capacity elements of elementSize bytes, length of them in use.
// Stored as capacity, growStep, length, then the elements in use when capacity
// is above 0. A load that cannot allocate, or is given a capacity above
// largestLoadedBytes, keeps null data, copies nothing and still succeeds.
class ArrayBuffer : public Streamable {
public:
    explicit ArrayBuffer(int32_t elementSize) : elementSize_(elementSize) {}
    ~ArrayBuffer() override;

    int32_t serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) override;
    // count <= 0 releases everything; otherwise capacity becomes count, keeping
    // the elements that fit when keep is set. length is left to the caller.
    int32_t reallocate(int32_t count, bool keep);
    void release();
    uint64_t serializedSize() const;

    uint8_t* data = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
    int32_t growStep = 4;

private:
    int32_t store(uint8_t* buffer, uint32_t size) const;
    int32_t load(const uint8_t* buffer, uint32_t size);

    int32_t elementSize_;
};

class ByteBuffer : public ArrayBuffer {
public:
    ByteBuffer() : ArrayBuffer(1) {}
};

// Arrays of 4-byte elements; the typed forms differ only in how they are read.
class WordBuffer : public ArrayBuffer {
public:
    WordBuffer() : ArrayBuffer(4) {}
};

template <typename Word>
class TypedWordBuffer : public WordBuffer {
    static_assert(sizeof(Word) == 4, "a word is 4 bytes");

public:
    Word* words() { return reinterpret_cast<Word*>(data); }
    const Word* words() const { return reinterpret_cast<const Word*>(data); }
};
using FloatBuffer = TypedWordBuffer<float>;
using IndexBuffer = TypedWordBuffer<uint32_t>;

// A text field kept in a ByteBuffer, stored with its terminating NUL.
class BufferField : public Streamable {
public:
    BufferField();

    int32_t serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) override;
    int32_t setText(const char* text);
    // The text, or "" when there is none or the stored bytes hold no terminator.
    const char* text() const;

    ByteBuffer buffer;
};

// A picture, rows bottom-up, bytes R, G, B (, A) per pixel, plus the name of its
// OpenGL texture (0: none yet).
class Image : public Streamable {
public:
    ~Image() override;

    int32_t serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) override;
    // Resamples to newWidth x newHeight, nearest or (filter) bilinear; the
    // bilinear results can have red and blue swapped.
    int32_t rescale(int32_t newWidth, int32_t newHeight, bool filter, bool swapRedBlue);
    // width x height x bytesPerPixel, 0 when any of them is negative.
    uint64_t pixelBytes() const;
    void reset();

    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    uint8_t* pixels = nullptr;
    uint32_t textureName = 0;
    bool needsUpload = true;
    BufferField name;

private:
    int32_t load(uint8_t* buffer, uint32_t size, int32_t* sizeSum);
    int32_t loadFields(uint8_t* buffer, uint32_t size);
};

namespace mesh_arrays {
constexpr int32_t vertices = 0x01;
constexpr int32_t normals = 0x02;
constexpr int32_t texCoords = 0x04;
constexpr int32_t colours = 0x10;
}  // namespace mesh_arrays

// Vertex arrays for one draw call.
class Mesh : public Streamable {
public:
    int32_t serialize(bool store, uint8_t* buffer, uint32_t size, int32_t* sizeSum, bool sizeOnly) override;
    uint64_t serializedSize() const;

    int32_t primitiveKind = 0;
    int32_t arrayFlags = 0;
    // Three groups of four words, three of three and one more: kept and
    // stored, not used by this program.
    uint32_t parameters[22] = {};
    FloatBuffer vertices;
    FloatBuffer normals;
    FloatBuffer texCoords;
    FloatBuffer extra1;
    FloatBuffer colours;
    IndexBuffer indices;
    FloatBuffer extra2;

private:
    int32_t transfer(bool store, uint8_t* buffer, uint32_t size);
    void clear();

    ArrayBuffer* const arrays[7] = {&vertices, &normals, &texCoords, &extra1, &colours, &indices, &extra2};
};
